// The window's keys and game controllers become the engine's keys: a table of SDL keys fed to the
// window, and a virtual game controller (SDL's virtual joystick, so no device is needed) whose
// buttons and left stick are pressed; the director's next tick must hand the game exactly these
// keys. Runs on SDL's offscreen video driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Director.h"

namespace {

using fz::KeyCode;
using Pressed = std::pair<KeyCode, bool>;

class ControllerKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // An offscreen window never has the focus SDL waits for before it reports a controller.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    mWindow = fz::SdlWindow::open("Fizzlemoor", 90, 160);
    if (!mWindow) GTEST_SKIP() << "no offscreen SDL window here";
    fz::Director::getInstance()->setTickObserver([this](float, const std::vector<fz::Director::InputEvent>& input) {
      for (const auto& e : input)
        if (e.kind == fz::Director::InputEvent::Key) mKeys.emplace_back(e.key, e.pressed);
    });
  }
  void TearDown() override {
    fz::Director::getInstance()->setTickObserver(nullptr);
    mWindow.reset();
    unsetenv("SDL_VIDEODRIVER");
  }
  /// The keys the next tick hands the game.
  std::vector<Pressed> tick() {
    mKeys.clear();
    fz::Director::getInstance()->tick(1.0f / 60);
    return mKeys;
  }
  void key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    mWindow->handleEvent(e);
  }

  std::unique_ptr<fz::SdlWindow> mWindow;
  std::vector<Pressed> mKeys;
};

TEST_F(ControllerKeysTest, KeysOfTheWindow) {
  const std::pair<SDL_Keycode, KeyCode> cases[] = {
      {SDLK_LEFT, KeyCode::Left},       {SDLK_RIGHT, KeyCode::Right},     {SDLK_UP, KeyCode::Up},
      {SDLK_DOWN, KeyCode::Down},       {SDLK_w, KeyCode::W},             {SDLK_a, KeyCode::A},
      {SDLK_s, KeyCode::S},             {SDLK_d, KeyCode::D},             {SDLK_SPACE, KeyCode::Space},
      {SDLK_RETURN, KeyCode::Enter},    {SDLK_DELETE, KeyCode::Delete},   {SDLK_TAB, KeyCode::Tab},
      {SDLK_ESCAPE, KeyCode::Back},     {SDLK_BACKSPACE, KeyCode::Back},  {SDLK_KP_7, KeyCode::Keypad7},
      {SDLK_KP_3, KeyCode::Keypad3},    {SDLK_KP_5, KeyCode::Keypad5},    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
  };
  for (const auto& [sym, code] : cases) {
    key(sym, true);
    key(sym, true, true);  // the key's own repeat is no second press
    key(sym, false);
    EXPECT_EQ(tick(), (std::vector<Pressed>{{code, true}, {code, false}})) << SDL_GetKeyName(sym);
  }
  key(SDLK_F5, true);
  key(SDLK_q, true);
  EXPECT_TRUE(tick().empty()) << "keys the game does not use are not reported";
}

TEST_F(ControllerKeysTest, AVirtualControllersButtonsAndStick) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  mWindow->pollEvents();  // the window opens the controller it is told of
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  auto press = [&](int button, bool down) {
    SDL_JoystickSetVirtualButton(stick, button, down ? 1 : 0);
    SDL_JoystickUpdate();
    mWindow->pollEvents();
  };
  auto lean = [&](int axis, int value) {
    SDL_JoystickSetVirtualAxis(stick, axis, Sint16(value));
    SDL_JoystickUpdate();
    mWindow->pollEvents();
  };
  const std::pair<int, KeyCode> buttons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::PadUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::PadDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::PadLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::PadRight},
      {SDL_CONTROLLER_BUTTON_A, KeyCode::PadA},              {SDL_CONTROLLER_BUTTON_B, KeyCode::PadB},
      {SDL_CONTROLLER_BUTTON_START, KeyCode::PadStart},
  };
  tick();
  for (const auto& [button, code] : buttons) {
    press(button, true);
    press(button, false);
    EXPECT_EQ(tick(), (std::vector<Pressed>{{code, true}, {code, false}})) << "button " << button;
  }
  press(SDL_CONTROLLER_BUTTON_X, true);
  EXPECT_TRUE(tick().empty()) << "a button the game does not use";

  // The stick: past half way presses, a little back holds, near the middle lets go; across the
  // middle at once is the other direction.
  lean(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  lean(SDL_CONTROLLER_AXIS_LEFTX, 14000);
  EXPECT_EQ(tick(), (std::vector<Pressed>{{KeyCode::PadRight, true}}));
  lean(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  lean(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_EQ(tick(), (std::vector<Pressed>{{KeyCode::PadRight, false}, {KeyCode::PadLeft, true}, {KeyCode::PadLeft, false}}));
  lean(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // up
  lean(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_EQ(tick(), (std::vector<Pressed>{{KeyCode::PadUp, true}, {KeyCode::PadUp, false}}));
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  mWindow->pollEvents();
}

}  // namespace
