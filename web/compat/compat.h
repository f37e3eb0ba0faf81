// Included before every source of the browser build: what its C++ library lacks.
#pragma once

#include "bit_cast.h"
#include "charconv_float.h"
