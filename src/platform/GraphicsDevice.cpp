// The device: one SDL window with an OpenGL 3.3 core context, window and full-screen modes,
// the cooperative-level test, and the hand-off of frames to the OpenGL back end.
#include <SDL.h>
#if !defined(__EMSCRIPTEN__)
#include <SDL_image.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/TextEncoding.h"
#if !defined(__EMSCRIPTEN__)
#include <epoxy/gl.h>
#endif
#include "platform/GlApi.h"
#include "platform/GlRenderer.h"
#include "platform/Graphics.h"

struct TGraphicsDevice::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlRenderer> renderer;
  bool ownsVideo = false;
  bool hidden = false;
  bool nullBackEnd = false;
  bool fullScreen = false;
  int windowScale = 1;  // 0 fits the desktop
  bool smooth = false;
  SDL_Rect windowed{0, 0, 0, 0};  // the window's place and size before full screen (w 0: none yet)
  bool robust = false;            // the context reports GPU resets
  std::atomic<bool> resetPending{false};

  bool CreateContext();
  void DestroyContext();
  // The client size a window of the current scale gets, and the window put where it fits.
  void SizeWindow();
  // Full screen in the desktop's mode. The window is first made borderless and as large as its
  // display, so it covers the display even where no window manager acts on the full-screen
  // request; leaving gives it back its place and size.
  void EnterFullScreen();
  void LeaveFullScreen();
  [[nodiscard]] bool Ready() const { return renderer && renderer->Ok(); }
};

namespace {

// ORBWEAVE_GL=es asks for OpenGL ES 3.0, the API of WebGL2, instead of desktop OpenGL 3.3 core:
// the same back end on the path a browser build takes, to be run and tested natively. The
// browser has nothing else.
bool WantsGles() {
#if defined(ORBWEAVE_GLES)
  return true;
#else
  const char* api = std::getenv("ORBWEAVE_GL");
  return api && std::strcmp(api, "es") == 0;
#endif
}

void RequestContext(bool robust) {
  SDL_GL_ResetAttributes();
  const bool es = WantsGles();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Depth lives in the off-screen frame target; the window needs colour only.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  if (robust) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_LOSE_CONTEXT);
  }
}

// Software OpenGL (Mesa's llvmpipe: CI, headless runs, machines without a GPU driver) allocates
// and frees megabytes of binning memory in every frame. glibc's defaults hand such memory back
// to the kernel and fault it in again the next frame, which costs more than the drawing itself
// (10,000 sprites: ~30 ms instead of ~3 ms of CPU per frame). Keep it in the heap instead.
void KeepFrameMemory() {
#if defined(__GLIBC__)
  static bool done = false;
  if (done) return;
  done = true;
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
#endif
}

// A render-device reset reported by SDL means the GPU state is gone.
int SDLCALL WatchResets(void* userdata, SDL_Event* event) {
  if (event->type == SDL_RENDER_DEVICE_RESET)
    static_cast<TGraphicsDevice::Impl*>(userdata)->resetPending = true;
  return 0;
}

}  // namespace

bool TGraphicsDevice::Impl::CreateContext() {
  // A context that can report GPU resets is preferred; drivers without one get a plain context.
  for (bool withRobustness : {true, false}) {
    RequestContext(withRobustness);
    context = SDL_GL_CreateContext(window);
    if (context) {
      robust = withRobustness;
      break;
    }
  }
  if (!context) {
    std::fprintf(stderr, "Graphics: no %s context: %s\n", WantsGles() ? "OpenGL ES 3.0" : "OpenGL 3.3 core",
                 SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window, context);
  if (gl::ContextVersion() < gl::NeededVersion()) {
    std::fprintf(stderr, "Graphics: %s %d.%d is too old (%d.%d needed)\n",
                 gl::IsEs() ? "OpenGL ES" : "OpenGL", gl::ContextVersion() / 10, gl::ContextVersion() % 10,
                 gl::NeededVersion() / 10, gl::NeededVersion() % 10);
    return false;
  }
  if (robust && !gl::CanReportResets()) robust = false;
  // A visible window waits for the display's refresh like the game's original present; a hidden
  // one never waits.
  SDL_GL_SetSwapInterval(hidden ? 0 : 1);
  renderer = std::make_unique<GlRenderer>();
  return renderer->Ok();
}

void TGraphicsDevice::Impl::DestroyContext() {
  renderer.reset();
  if (context) SDL_GL_DeleteContext(context);
  context = nullptr;
}

TGraphicsDevice::TGraphicsDevice(const Options& options) : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.hidden = options.hidden;
  d.nullBackEnd = options.nullBackEnd;
  if (d.nullBackEnd) return;
  KeepFrameMemory();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "Graphics: SDL video: %s\n", SDL_GetError());
      return;
    }
    d.ownsVideo = true;
  }
  RequestContext(false);  // the window's pixel format must be chosen with GL attributes set
  const int x = options.left < 0 ? int(SDL_WINDOWPOS_CENTERED) : options.left;
  const int y = options.top < 0 ? int(SDL_WINDOWPOS_CENTERED) : options.top;
  const Uint32 flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (d.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  d.window = SDL_CreateWindow(ShiftJisToUtf8(options.captionShiftJis).c_str(), x, y, ScreenWidth(),
                              ScreenHeight(), flags);
  if (!d.window) {
    std::fprintf(stderr, "Graphics: no window: %s\n", SDL_GetError());
    return;
  }
  // The GL driver stays loaded for the life of the process: a re-created device need not load
  // it again, and unloading Mesa at exit leaves its still-referenced allocations looking like
  // leaks to leak checkers.
  static const bool driverPinned = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)driverPinned;
  SDL_SetWindowMinimumSize(d.window, ScreenWidth() / 2, ScreenHeight() / 2);
  if (!d.CreateContext()) return;
  SDL_AddEventWatch(WatchResets, &d);
}

TGraphicsDevice::~TGraphicsDevice() {
  Impl& d = *impl_;
  if (d.nullBackEnd) return;
  SDL_DelEventWatch(WatchResets, &d);
  if (d.context) SDL_GL_MakeCurrent(d.window, d.context);
  d.DestroyContext();
  if (d.window) SDL_DestroyWindow(d.window);
  if (d.ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool TGraphicsDevice::Ok() const {
  return impl_->nullBackEnd || impl_->Ready();
}

std::string TGraphicsDevice::Api() const {
  if (!impl_->Ready()) return "";
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  const int version = gl::ContextVersion();
  return std::string(gl::IsEs() ? "OpenGL ES " : "OpenGL ") + std::to_string(version / 10) + "." +
         std::to_string(version % 10);
}

void TGraphicsDevice::Impl::SizeWindow() {
  if (!window || fullScreen || hidden) return;  // a hidden window only holds the context
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  SDL_Rect usable{0, 0, ScreenWidth(), ScreenHeight()};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {0, 0, ScreenWidth(), ScreenHeight()};
  int top = 0, left = 0, bottom = 0, right = 0;
  (void)SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
  const int scale = WindowScaleFor(windowScale, usable.w - left - right, usable.h - top - bottom);
  const int width = ScreenWidth() * scale, height = ScreenHeight() * scale;
  SDL_SetWindowSize(window, width, height);
  // A window that would cross an edge of its display (grown, or left there by a larger size) is
  // put in the middle of it. The position is the client area's; the frame lies around it.
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  const WindowRect outer{x - left, y - top, width + left + right, height + top + bottom};
  const auto [outerX, outerY] = WindowPlacement(outer, WindowRect{usable.x, usable.y, usable.w, usable.h});
  if (outerX != outer.x || outerY != outer.y) SDL_SetWindowPosition(window, outerX + left, outerY + top);
}

int WindowScaleFor(int asked, int usableWidth, int usableHeight) {
  const int fitting = FittingWindowScale(usableWidth, usableHeight);
  return asked > 0 ? std::min(asked, fitting) : fitting;
}

std::pair<int, int> WindowPlacement(const WindowRect& window, const WindowRect& usable) {
  const bool inside = window.x >= usable.x && window.y >= usable.y &&
                      window.x + window.width <= usable.x + usable.width &&
                      window.y + window.height <= usable.y + usable.height;
  if (inside) return {window.x, window.y};
  // A window larger than the area keeps its top left corner (and its title bar) on it.
  return {std::max(usable.x, usable.x + (usable.width - window.width) / 2),
          std::max(usable.y, usable.y + (usable.height - window.height) / 2)};
}

int FittingWindowScale(int usableWidth, int usableHeight) {
  const int scale =
      std::min(usableWidth / TGraphicsDevice::ScreenWidth(), usableHeight / TGraphicsDevice::ScreenHeight());
  return std::clamp(scale, 1, 8);
}

void TGraphicsDevice::Impl::EnterFullScreen() {
  if (!window) {
    fullScreen = true;
    return;
  }
  if (!fullScreen) {
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
  }
  fullScreen = true;
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) == 0) {
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
  }
  // The desktop's own mode: the picture is scaled at Present, the monitor never switches.
  if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    std::fprintf(stderr, "Graphics: full screen: %s\n", SDL_GetError());
  SDL_ShowCursor(SDL_DISABLE);
}

void TGraphicsDevice::Impl::LeaveFullScreen() {
  const bool was = fullScreen;
  fullScreen = false;
  if (!window) return;
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowBordered(window, SDL_TRUE);
  SDL_ShowCursor(SDL_ENABLE);
  if (was && windowed.w > 0) {
    SDL_SetWindowSize(window, windowed.w, windowed.h);
    SDL_SetWindowPosition(window, windowed.x, windowed.y);
  }
}

void TGraphicsDevice::SetWindowMode(int, int) {
  Impl& d = *impl_;
  d.LeaveFullScreen();
  // The client area is the picture times the scale; the window keeps its place if it fits.
  d.SizeWindow();
}

void TGraphicsDevice::SetFullScreenMode(int, int) {
  impl_->EnterFullScreen();
}

void TGraphicsDevice::ToggleFullScreen() {
  Impl& d = *impl_;
  if (!d.window) {
    d.fullScreen = !d.fullScreen;
    return;
  }
  // Back to the window as it was before, not to the scale's size.
  if (d.fullScreen)
    d.LeaveFullScreen();
  else
    d.EnterFullScreen();
}

void TGraphicsDevice::SetScaling(int windowScale, bool smooth) {
  Impl& d = *impl_;
  const bool resize = d.windowScale != windowScale;
  d.windowScale = std::clamp(windowScale, 0, 8);
  d.smooth = smooth;
  if (resize) d.SizeWindow();
}

std::pair<int, int> TGraphicsDevice::ClientSize() const {
  int width = 0, height = 0;
  if (impl_->window) SDL_GetWindowSize(impl_->window, &width, &height);
  return {width, height};
}

bool TGraphicsDevice::FullScreen() const {
  return impl_->fullScreen;
}

void TGraphicsDevice::SetBorderless(bool borderless) {
  if (impl_->window) SDL_SetWindowBordered(impl_->window, borderless ? SDL_FALSE : SDL_TRUE);
}

void TGraphicsDevice::SetCaption(const std::string& shiftJis) {
  if (impl_->window) SDL_SetWindowTitle(impl_->window, ShiftJisToUtf8(shiftJis).c_str());
}

std::string TGraphicsDevice::WindowCaption() const {
  return impl_->window ? SDL_GetWindowTitle(impl_->window) : std::string();
}

CooperativeLevel TGraphicsDevice::TestCooperativeLevel() {
  Impl& d = *impl_;
  if (d.robust && d.context) {
#if !defined(ORBWEAVE_GLES)
    const GLenum status =
        epoxy_gl_version() >= 45 ? glGetGraphicsResetStatus() : glGetGraphicsResetStatusARB();
    if (status != GL_NO_ERROR) d.resetPending = true;
#endif
  }
  if (d.resetPending) return CooperativeLevel::DeviceNotReset;
  if (d.window && (SDL_GetWindowFlags(d.window) & SDL_WINDOW_MINIMIZED)) return CooperativeLevel::DeviceLost;
  return CooperativeLevel::Ok;
}

void TGraphicsDevice::ResetDevice() {
  Impl& d = *impl_;
  if (!d.window) return;
  if (d.resetPending || !d.Ready()) {
    // The old context's objects are gone: start again with a fresh context. Pictures and meshes
    // keep their data in memory and upload again when next drawn.
    d.DestroyContext();
    d.resetPending = false;
    d.CreateContext();
  }
  if (d.Ready()) d.renderer->BindFrameTarget();
}

void TGraphicsDevice::BeginScene() {
  if (impl_->Ready()) impl_->renderer->BindFrameTarget();
}

void TGraphicsDevice::Clear(bool colour, bool depth, uint32_t argb, float depthValue) {
  if (impl_->Ready()) impl_->renderer->Clear(colour, depth, argb, depthValue);
}

void TGraphicsDevice::EndScene() {}

void TGraphicsDevice::Present() {
  Impl& d = *impl_;
  if (!d.Ready() || d.hidden) return;  // a hidden device keeps its picture for ReadPixels only
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(d.window, &width, &height);
  d.renderer->PresentTo(width, height, d.smooth);
  SDL_GL_SwapWindow(d.window);
}

void TGraphicsDevice::RenderScene(TSXScene& scene, TSXFrame* root) {
  if (impl_->Ready()) impl_->renderer->RenderScene(scene, root);
}

std::vector<uint8_t> TGraphicsDevice::ReadPixels() {
  if (!impl_->Ready()) return std::vector<uint8_t>(size_t(ScreenWidth()) * ScreenHeight() * 4, 0);
  return impl_->renderer->ReadPixels();
}

bool TGraphicsDevice::SavePng(const std::string& path) {
  if (!Ok()) return false;
  std::vector<uint8_t> pixels = ReadPixels();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), ScreenWidth(), ScreenHeight(), 32,
                                                            ScreenWidth() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
#if defined(ORBWEAVE_GLES)
  const bool saved = false;  // no picture files in the browser
  SDL_SetError("no PNG writer in this build");
#else
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
#endif
  if (!saved) std::fprintf(stderr, "Graphics: %s: %s\n", path.c_str(), SDL_GetError());
  SDL_FreeSurface(surface);
  return saved;
}

int TGraphicsDevice::LastDrawCalls() const {
  return impl_->renderer ? impl_->renderer->LastDrawCalls() : 0;
}
int TGraphicsDevice::LastQuadCount() const {
  return impl_->renderer ? impl_->renderer->LastQuadCount() : 0;
}

size_t TGraphicsDevice::LastUploadBytes() const {
  return impl_->renderer ? impl_->renderer->LastUploadBytes() : 0;
}

void TGraphicsDevice::WaitForGpu() {
  if (impl_->Ready()) impl_->renderer->Finish();
}
