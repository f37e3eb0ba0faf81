#include "backgrounds/Back.h"

#include <cmath>

#include "backgrounds/TextureList.h"
#include "core/ObjectMath.h"

namespace {

constexpr const char* SceneName = "Scene2";

// The corridor camera of variants 1 and 3 looks slightly to the left: 252/4096 of a turn about
// the y axis, 252 being Round(sin(1 rad) × 300).
constexpr int CameraTurn = 252;
constexpr int TurnSteps = 4096;

std::string joinPath(const std::string& root, const std::string& relative) {
  if (root.empty()) return relative;
  if (root.back() == '/') return root + relative;
  return root + "/" + relative;
}

}  // namespace

TBackGround::TBackGround(TGraphicsDevice& device, TTextureList* textures, const TPlayField& field,
                         std::string dataRoot)
    : device_(device),
      dataRoot_(!dataRoot.empty() ? std::move(dataRoot)
                : textures        ? textures->DataRoot()
                                  : "."),
      layerContext_{textures, nullptr, &field},
      Scene(std::make_unique<TSXScene>(&device, SceneName)),
      Layers(layerContext_),
      RootFrame(std::make_unique<TSXFrame>(nullptr)),
      CameraFrame(std::make_unique<TSXFrame>(RootFrame.get())),
      Mesh(std::make_unique<TSXMesh>(&device)) {
  layerContext_.scene = Scene.get();
  Scene->SetCamera(CameraFrame.get());
}

TBackGround::~TBackGround() {
  // Children first, so the root frame never outlives or double-frees them.
  CameraFrame.reset();
  freeCopies();
  Mesh.reset();
  if (Scene) Scene->SetLights(nullptr);
  Lights.reset();
  RootFrame.reset();
  layerContext_.scene = nullptr;
  Scene.reset();
}

void TBackGround::freeCopies() {
  for (int i = 0; i < CopyCount; ++i) {
    Copies[size_t(i)].reset();  // detaches it from the root frame
    copyTextures_[size_t(i)].reset();
  }
}

void TBackGround::ResetScene() {
  // The new scene is in place before the old one goes, so the layers never see a dangling one.
  auto fresh = std::make_unique<TSXScene>(&device_, SceneName);
  layerContext_.scene = fresh.get();
  Scene = std::move(fresh);
  // A stage without a 3-D background must not show the corridor of the stage before it.
  freeCopies();
}

BackgroundSetupFiles TBackGround::FilesFor(BackgroundSetup setup) {
  switch (setup) {
    case BackgroundSetup::A:
      return {"data/Graphic/SX/777.sx", "data/Graphic/SX/22tex.bmp"};
    case BackgroundSetup::C:
      return {"data/Graphic/SX/777.sx", "data/Graphic/SX/97tex.bmp"};
    case BackgroundSetup::B:
      break;
  }
  return {"data/Graphic/SX/3dback_l3.sx", "data/Graphic/SX/22tex.bmp"};
}

void TBackGround::SetupVariant(BackgroundSetup setup) {
  const BackgroundSetupFiles files = FilesFor(setup);

  Scene->SetProjection(10000, 0.01f, 0.75f, 1.5707964f);
  Scene->SetViewport(0, 0, 640, 480);
  Scene->SetCamera(CameraFrame.get());

  CameraFrame->SetPosition(RootFrame.get(), {0, 0, 1});
  CameraFrame->SetOrientation(RootFrame.get(), {0, 0, 1}, {0, 1, 0});

  Mesh->LoadFromFile(joinPath(dataRoot_, files.mesh));

  const std::string texturePath = joinPath(dataRoot_, files.texture);
  bool readable = !unreadableTextures_.contains(texturePath);
  for (int i = 0; i < CopyCount; ++i) {
    Copies[size_t(i)].reset();
    copyTextures_[size_t(i)].reset();
    auto copy = std::make_unique<TSXFrame>(RootFrame.get());
    copy->SetMesh(Mesh.get());
    // Every copy has a texture of its own, as the corridor always had; the kit pads the surface
    // with transparent white and white inside the picture becomes transparent. A picture that
    // failed (and was named by the kit) stays empty without being read again.
    auto texture = std::make_unique<TKitTexture>();
    if (readable && texture->OpenFile(texturePath)) {
      texture->SetColorKey(0, 0, texture->Width, texture->Height, 0xFFFFFF);
    } else if (readable) {
      readable = false;
      unreadableTextures_.insert(texturePath);
    }
    copy->SetTexture(texture.get());
    copyTextures_[size_t(i)] = std::move(texture);
    Copies[size_t(i)] = std::move(copy);
  }

  if (setup == BackgroundSetup::A) Mesh->MergeVertices();

  auto lights = std::make_unique<TSXLightGroup>(2);
  TSXLight& key = (*lights)[0];
  key.SetDiffuse(1.0f);
  key.SetSpecular(4.0f);
  key.SetAmbient(2.0f);
  key.SetDirectional(setup == BackgroundSetup::B ? SXVector{0.6f, 0.6f, 2} : SXVector{0.3f, 0.3f, 1});
  key.Enable();
  TSXLight& fill = (*lights)[1];
  fill.SetDiffuse(6.0f);
  fill.SetSpecular(4.0f);
  fill.SetAmbient(1.0f);
  fill.SetDirectional({-0.2f, -0.2f, 1});
  fill.Enable();
  Scene->SetLights(lights.get());
  Lights = std::move(lights);

  AnimationFrame = 0;
}

void TBackGround::PrepareForGameType(int gameType) {
  switch (gameType) {
    case 0:
    case 1:
      SetupVariant(BackgroundSetup::A);
      Variant = 1;
      break;
    case 2:
    case 3:
      SetupVariant(BackgroundSetup::C);
      Variant = 3;
      break;
    case 4:
    case 5:
      SetupVariant(BackgroundSetup::B);
      Variant = 2;
      break;
    default:
      ResetScene();
      break;
  }
}

void TBackGround::animateRow(int step) {
  AnimationFrame += step;
  const double theta = CameraTurn * 2 * kPi / TurnSteps;
  CameraFrame->SetOrientation(RootFrame.get(), {float(-std::sin(theta)), 0, float(std::cos(theta))},
                              {0, 1, 0});
  for (int i = 0; i < CopyCount; ++i) {
    if (!Copies[size_t(i)]) continue;
    const int along = (60 * i + AnimationFrame) % 660;  // tenths of a unit
    Copies[size_t(i)]->SetPosition(RootFrame.get(), {0, 0.2f, float(60 - along / 10.0)});
  }
}

void TBackGround::animateRolling() {
  AnimationFrame += 1;
  const double phi = AnimationFrame * 2 * kPi / TurnSteps;
  for (int i = 0; i < CopyCount; ++i) {
    TSXFrame* copy = Copies[size_t(i)].get();
    if (!copy) continue;
    const int along = (300 * i / 11 + AnimationFrame) % 300;  // steps of 1/27 unit
    copy->SetPosition(RootFrame.get(), {0, 0, float(10 - along / 27.0)});
    copy->SetOrientation(RootFrame.get(), {0, 0, 1}, {float(std::sin(phi)), float(std::cos(phi)), 0});
  }
}

void TBackGround::UpdateAndDrawLayers(bool adventureMode) {
  if (!adventureMode) {
    switch (Variant) {
      case 1:
        animateRow(1);
        break;
      case 2:
        animateRolling();
        break;
      case 3:
        animateRow(2);
        break;
      default:
        break;
    }
  }
  for (TSpellBackTexture* layer : {&Layers.Layer1, &Layers.Layer2, &Layers.Layer3}) {
    layer->Move();
    layer->Draw();
  }
}

void TBackGround::DrawLayersStill() {
  for (TSpellBackTexture* layer : {&Layers.Layer1, &Layers.Layer2, &Layers.Layer3}) layer->DrawStill();
}

void TBackGround::PresentFrame(const std::function<void()>& pumpMessages) {
  device_.BeginScene();
  // Only full screen has a depth buffer to clear.
  device_.Clear(true, device_.FullScreen(), 0xFF000000, 1.0f);
  Scene->Render(RootFrame.get());
  if (pumpMessages) pumpMessages();
  device_.EndScene();
  device_.Present();
}
