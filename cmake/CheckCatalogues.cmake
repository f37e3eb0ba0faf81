# Fails when a translation catalogue does not pass msgfmt's checks or holds a fuzzy or
# untranslated entry (as msgfmt --statistics counts them).
#   cmake -DMSGFMT=<msgfmt> -DPO_DIR=<repo>/po -P CheckCatalogues.cmake
file(GLOB catalogues ${PO_DIR}/*.po)
if(NOT catalogues)
  message(FATAL_ERROR "no catalogue in ${PO_DIR}")
endif()
set(problems "")
foreach(po ${catalogues})
  execute_process(COMMAND ${MSGFMT} --check --statistics -o /dev/null ${po}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  get_filename_component(name ${po} NAME)
  if(NOT result EQUAL 0)
    list(APPEND problems "${name}: msgfmt failed: ${err}")
  elseif(err MATCHES "fuzzy|untranslated" OR out MATCHES "fuzzy|untranslated")
    list(APPEND problems "${name}: ${err}${out}")
  else()
    message(STATUS "${name}: ${err}")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "catalogues not complete:\n  ${text}")
endif()
