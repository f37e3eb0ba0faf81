#include "backgrounds/TextureList.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/FolderCheck.h"

namespace {

std::string joinPath(const std::string& root, const std::string& relative) {
  // An empty root leaves the path relative to the working directory; "." gives "./data/...", and a
  // root ending in '/' gets no second one.
  if (root.empty()) return relative;
  if (root.back() == '/') return root + relative;
  return root + "/" + relative;
}

const TextureListLayout& layoutOf(TextureKind kind) {
  // The result is dereferenced without a check for the end, so each TextureKind needs a row in
  // TextureLayouts.
  return *std::find_if(std::begin(TextureLayouts), std::end(TextureLayouts),
                       [kind](const TextureListLayout& layout) { return layout.kind == kind; });
}

}  // namespace

TTextureList::TTextureList(std::string dataRoot) : dataRoot_(std::move(dataRoot)) {
  for (const TextureListLayout& layout : TextureLayouts) byKind_[size_t(layout.kind)] = &listOf(layout.kind);
  const std::string title = joinPath(dataRoot_, TitlePictureFile);
  TitlePicture = LoadKeyed(title, KeyBlack);
  std::error_code error;
  // The title screen always shows the logo: its absence is worth a line at once.
  if (!TitlePicture && !std::filesystem::exists(title, error) && !reportMissingFolder(title))
    std::fprintf(stderr, "textures: %s is missing; the title shows no logo\n", title.c_str());
}

TTextureList::~TTextureList() = default;

std::unique_ptr<TKitTexture> TTextureList::LoadKeyed(const std::string& path, uint32_t keyRgb) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  auto texture = std::make_unique<TKitTexture>();
  // The kit pads the surface with transparent white; the key is applied over the image only.
  // Only the header is read here: the pixels come (keyed, from the picture cache when it has
  // them) when the picture is first drawn or looked at.
  if (!texture->OpenFile(path) || texture->Empty()) return nullptr;
  texture->SetColorKey(0, 0, texture->Width, texture->Height, keyRgb);
  return texture;
}

bool TTextureList::reportMissingFolder(const std::string& path) {
  const std::string missing = FirstMissingFolder(path);
  if (missing.empty()) return false;
  // Each folder is named once, however many kinds live below it.
  if (reportedFolders_.insert(missing).second)
    std::fprintf(stderr, "textures: folder %s is missing; its pictures stay empty\n", missing.c_str());
  // Also true when the folder was named earlier, so callers still hold back their lines for single
  // files.
  return true;
}

void TTextureList::LoadAll() {
  // Fresh lists are the Japanese set; the English one is read again when it is chosen.
  const Language shown = pictureLanguage_;
  pictureLanguage_ = Language::Japanese;
  if (pictureLanguage_ != shown && otherTitlePicture_) std::swap(TitlePicture, otherTitlePicture_);
  otherLanguageLoaded_ = false;
  otherTitlePicture_.reset();
  for (TextureSlots& other : otherLanguage_) other.clear();
  for (const TextureListLayout& layout : TextureLayouts) {
    TextureSlots& slots = listOf(layout.kind);
    std::vector<SlotReport>& reports = slotReports_[size_t(layout.kind)];
    slots.clear();
    slots.reserve(size_t(layout.slots));
    reports.assign(size_t(layout.slots), SlotReport::None);
    const bool folderMissing = reportMissingFolder(joinPath(dataRoot_, layout.folder + std::string("0.bmp")));
    for (int n = 0; n < layout.slots; ++n) {
      const std::string path = joinPath(dataRoot_, layout.folder + std::to_string(n) + ".bmp");
      slots.push_back(LoadKeyed(path, layout.keyRgb));
      if (slots.back()) continue;
      std::error_code error;
      if (folderMissing) {
        reports[size_t(n)] = SlotReport::Reported;  // the folder's line covers it
      } else if (!std::filesystem::exists(path, error)) {
        reports[size_t(n)] = SlotReport::Absent;  // named if the game ever asks for it
      } else {
        // Loading it has named it already, unless it is no file at all.
        if (!std::filesystem::is_regular_file(path, error))
          std::fprintf(stderr, "textures: %s is not a file; its picture stays empty\n", path.c_str());
        reports[size_t(n)] = SlotReport::Reported;
      }
    }
  }
  SelectLanguage(shown);
}

std::string TTextureList::LanguageFolder(const TextureListLayout& layout, Language language) {
  const std::string folder = layout.folder;
  if (language == Language::Japanese) return folder;
  // "data/Graphic/Else/" -> "data/Graphic/en/Else/"
  static constexpr std::string_view Graphic = "data/Graphic/";
  return std::string(Graphic) + std::string(LanguageCode(language)) + "/" + folder.substr(Graphic.size());
}

void TTextureList::SelectLanguage(Language language) {
  if (language == pictureLanguage_) return;
  if (!otherLanguageLoaded_) {
    // Only English has a set of its own; it is read the first time it is asked for.
    for (const TextureListLayout& layout : TextureLayouts) {
      TextureSlots& other = otherLanguage_[size_t(layout.kind)];
      other.clear();
      other.resize(listOf(layout.kind).size());
      const std::string folder = joinPath(dataRoot_, LanguageFolder(layout, Language::English));
      std::error_code error;
      if (!std::filesystem::is_directory(folder, error)) continue;
      for (size_t n = 0; n < other.size(); ++n)
        other[n] = LoadKeyed(folder + std::to_string(n) + ".bmp", layout.keyRgb);
    }
    otherTitlePicture_ = LoadKeyed(joinPath(dataRoot_, EnglishTitlePictureFile), KeyBlack);
    otherLanguageLoaded_ = true;
  }
  if (otherTitlePicture_) std::swap(TitlePicture, otherTitlePicture_);
  for (const TextureListLayout& layout : TextureLayouts) {
    TextureSlots& slots = listOf(layout.kind);
    TextureSlots& other = otherLanguage_[size_t(layout.kind)];
    for (size_t n = 0; n < std::min(slots.size(), other.size()); ++n)
      if (other[n]) std::swap(slots[n], other[n]);
  }
  pictureLanguage_ = language;
}

// Back leaves the switch for the final return, so every path yields a list.
TextureSlots& TTextureList::listOf(TextureKind kind) {
  switch (kind) {
    case TextureKind::Player:
      return PlayerTextures;
    case TextureKind::EnemySmall:
      return EnemySmallTextures;
    case TextureKind::EnemyBoss:
      return EnemyBossTextures;
    case TextureKind::Bullet:
      return BulletTextures;
    case TextureKind::Else:
      return ElseTextures;
    case TextureKind::Effect:
      return EffectTextures;
    case TextureKind::Back:
      break;
  }
  return BackTextures;
}

void TTextureList::DropGpuCopies() {
  for (const TextureListLayout& layout : TextureLayouts)
    for (const std::unique_ptr<TKitTexture>& texture : listOf(layout.kind))
      if (texture) texture->DropGpuCopy();
}

std::unique_ptr<TKitTexture> TTextureList::Swap(TextureKind kind, int n,
                                                std::unique_ptr<TKitTexture> picture) {
  TextureSlots& slots = listOf(kind);
  if (n < 0 || size_t(n) >= slots.size()) return picture;
  slots[size_t(n)].swap(picture);
  return picture;
}

TKitTexture* TTextureList::reportEmpty(TextureKind kind, int n) const {
  const TextureSlots& slots = List(kind);
  if (n < 0 || size_t(n) >= slots.size()) return nullptr;
  std::vector<SlotReport>& reports = slotReports_[size_t(kind)];
  if (size_t(n) < reports.size() && reports[size_t(n)] == SlotReport::Absent) {
    reports[size_t(n)] = SlotReport::Reported;
    const std::string path = joinPath(dataRoot_, layoutOf(kind).folder + std::to_string(n) + ".bmp");
    std::fprintf(stderr, "textures: %s is missing; nothing is drawn in its place\n", path.c_str());
  }
  return nullptr;
}
