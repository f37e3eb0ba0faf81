#include "backgrounds/TextureList.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/FolderCheck.h"

namespace {

std::string joinPath(const std::string& root, const std::string& relative) {
  if (root.empty()) return relative;
  if (root.back() == '/') return root + relative;
  return root + "/" + relative;
}

}  // namespace

TTextureList::TTextureList(std::string dataRoot) : dataRoot_(std::move(dataRoot)) {
  TitlePicture = LoadKeyed(joinPath(dataRoot_, TitlePictureFile), KeyBlack);
}

TTextureList::~TTextureList() = default;

std::unique_ptr<TKitTexture> TTextureList::LoadKeyed(const std::string& path, uint32_t keyRgb) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  auto texture = std::make_unique<TKitTexture>();
  // The kit pads the surface with transparent white; the key is applied over the image only.
  if (!texture->LoadFromFile(path) || texture->Empty()) return nullptr;
  texture->SetColorKey(0, 0, texture->Width, texture->Height, keyRgb);
  return texture;
}

void TTextureList::LoadAll() {
  std::set<std::string> missingFolders;  // each named once, however many kinds live below it
  for (const TextureListLayout& layout : TextureLayouts) {
    TextureSlots& slots = listOf(layout.kind);
    slots.clear();
    slots.reserve(size_t(layout.slots));
    const std::string missing = FirstMissingFolder(joinPath(dataRoot_, layout.folder + std::string("0.bmp")));
    if (!missing.empty() && missingFolders.insert(missing).second)
      std::fprintf(stderr, "textures: folder %s is missing; its pictures stay empty\n", missing.c_str());
    for (int n = 0; n < layout.slots; ++n) {
      const std::string path = joinPath(dataRoot_, layout.folder + std::to_string(n) + ".bmp");
      slots.push_back(LoadKeyed(path, layout.keyRgb));
    }
  }
}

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

const TextureSlots& TTextureList::List(TextureKind kind) const {
  return const_cast<TTextureList*>(this)->listOf(kind);
}

TKitTexture* TTextureList::Get(TextureKind kind, int n) const {
  const TextureSlots& slots = List(kind);
  if (n < 0 || size_t(n) >= slots.size()) return nullptr;
  return slots[size_t(n)].get();
}
