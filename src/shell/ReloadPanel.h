// The errors of a stage file that did not load (a modder's --stage, after F6), shown over the
// play field on a translucent panel inside the field (the HUD stays in view): the first few,
// "file:line:col: message", each wrapped onto as many rows as it needs, until the next F6 loads
// the file cleanly or play is left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lang/ScriptErrors.h"

class TGraphicsDevice;
class TKitTexture;
class TSXScene;
class TSXTextWriter;
class TTextureList;

class TReloadPanel {
 public:
  TReloadPanel(TGraphicsDevice& device, const TTextureList& textures);
  ~TReloadPanel();
  TReloadPanel(const TReloadPanel&) = delete;
  TReloadPanel& operator=(const TReloadPanel&) = delete;

  void Show(const std::vector<ScriptErrorReport>& errors);
  void Clear();
  [[nodiscard]] bool Shown() const { return !Lines.empty(); }
  // The messages (UTF-8), one each, for tests and the sim's dump; and the rows they are shown on.
  [[nodiscard]] const std::vector<std::string>& Text() const { return Lines; }
  [[nodiscard]] const std::vector<std::string>& ShownRows() const { return Rows; }
  // Queues the panel and its lines, on top of what the frame queued so far.
  void Draw(TSXScene& scene) const;

  static constexpr std::size_t MaxErrors = 10;

 private:
  TGraphicsDevice& Device;
  const TTextureList& Textures;
  std::unique_ptr<TSXTextWriter> Writer;
  std::vector<std::string> Lines;
  std::vector<std::string> Rows;
  std::vector<std::unique_ptr<TKitTexture>> Pictures;
};
