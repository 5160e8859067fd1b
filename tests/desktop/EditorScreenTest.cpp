#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "SoftwareSurfaceTest.h"
#include "SyntheticMouse.h"

#include "apps/desktop/EditorEntry.h"
#include "apps/desktop/EditorLayout.h"
#include "apps/desktop/EditorScreen.h"
#include "apps/desktop/EditorSession.h"
#include "apps/desktop/PlayTest.h"
#include "apps/desktop/SpriteAtlas.h"
#include "apps/desktop/Window.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/board/GameManager.h"
#include "game/playerdata/UserData.h"
#include "levelkit/LevelReview.h"

namespace lotbreak {
namespace {

// The level editor driven by window events, drawn into a 540 x 960 software surface.
class EditorScreenTest : public SoftwareSurfaceTest {
  protected:
    void SetUp() override {
        SoftwareSurfaceTest::SetUp();
        if (!TTF_WasInit()) TTF_Init();
        atlas.SetRenderer(renderer);
        screen.Open("");
    }
    void TearDown() override {
        atlas.Release();
        SoftwareSurfaceTest::TearDown();
    }
    // One frame of the window: events are in, the screen is drawn.
    void Frame() {
        DrawList list;
        screen.Draw(list, kWidth, kHeight);
        Present(list);
    }
    SDL_FPoint At(glm::dvec2 world) const { return EditorLayout(kWidth, kHeight).ToPixels(world); }
    void Mouse(Uint32 type, SDL_FPoint p, Uint8 button = SDL_BUTTON_LEFT) {
        screen.Handle(MouseEvent(type, static_cast<int>(p.x), static_cast<int>(p.y), button), kWidth,
                      kHeight);
    }
    void Click(glm::dvec2 world, Uint8 button = SDL_BUTTON_LEFT) {
        Mouse(SDL_MOUSEBUTTONDOWN, At(world), button);
        Mouse(SDL_MOUSEBUTTONUP, At(world), button);
        Frame();
    }
    void Drag(glm::dvec2 from, glm::dvec2 to) {
        Mouse(SDL_MOUSEBUTTONDOWN, At(from));
        Mouse(SDL_MOUSEMOTION, At((from + to) * 0.5));
        Mouse(SDL_MOUSEMOTION, At(to));
        Mouse(SDL_MOUSEBUTTONUP, At(to));
        Frame();
    }
    void Key(SDL_Keycode key, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        screen.Handle(e, kWidth, kHeight);
        Frame();
    }
    void Type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        screen.Handle(e, kWidth, kHeight);
    }
    // The panel shows what the level tools say of the board now.
    void ExpectPanelIsCurrent() {
        const auto want = LevelReview().Review(screen.editor().Level());
        const auto& shown = screen.figures();
        EXPECT_EQ(shown.cars, want.cars);
        EXPECT_EQ(shown.solvable, want.solvable);
        EXPECT_EQ(shown.stuckCar, want.stuckCar);
        EXPECT_EQ(shown.minimumMoves, want.minimumMoves);
        EXPECT_EQ(shown.moveAllowance, want.moveAllowance);
        EXPECT_DOUBLE_EQ(shown.wrongTaps, want.wrongTaps);
        EXPECT_EQ(shown.faults.size(), want.faults.size());
    }

    SpriteAtlas atlas;
    EditorScreen screen{atlas, false};
};

TEST_F(EditorScreenTest, TheMouseAndKeysEditTheLotAndThePanelFollowsInTheSameFrame) {
    Click({-0.6, -3.0});  // a forward car, driving up its column
    ASSERT_EQ(screen.editor().Level().vehicles.size(), 1u);
    EXPECT_TRUE(screen.figures().solvable);
    ExpectPanelIsCurrent();
    EXPECT_EQ(screen.preview().car, 0);  // the new car is selected and its drive previewed
    EXPECT_GT(screen.preview().path.size(), 10u);

    // A car above it, turned round with two right clicks: the two block each other.
    Click({-0.6, 3.0});
    Click({-0.6, 3.0}, SDL_BUTTON_RIGHT);
    Click({0.0, 2.5}, SDL_BUTTON_RIGHT);  // across now, on one of its cells
    ASSERT_EQ(screen.editor().Level().vehicles.size(), 2u);
    EXPECT_DOUBLE_EQ(screen.editor().Level().vehicles[1].yaw, 180);
    EXPECT_FALSE(screen.figures().solvable);
    EXPECT_EQ(screen.figures().stuckCar, "Car_1");
    EXPECT_EQ(screen.preview().crashedInto, 0);  // the selected car's drive ends on Car_1
    ExpectPanelIsCurrent();

    // Reverse (B): the car above backs out upwards, and then the one below is free.
    Key(SDLK_b);
    EXPECT_EQ(screen.editor().Level().vehicles[1].directionType, RouteType::ReverseRight);
    EXPECT_TRUE(screen.figures().solvable);
    EXPECT_EQ(screen.figures().minimumMoves, 2);
    ExpectPanelIsCurrent();
    // Undo makes it block again; redo frees it.
    Key(SDLK_z, KMOD_CTRL);
    EXPECT_FALSE(screen.figures().solvable);
    Key(SDLK_y, KMOD_CTRL);
    EXPECT_TRUE(screen.figures().solvable);
    // A drag moves it two columns over, by whole cells.
    Drag({-0.6, 3.1}, {1.9, 3.1});
    EXPECT_DOUBLE_EQ(screen.editor().Level().vehicles[1].position.x, 1.875);
    EXPECT_DOUBLE_EQ(screen.editor().Level().vehicles[1].position.z, 3.125);
    ExpectPanelIsCurrent();

    // Signals on the road, their timing on the arrow keys; Delete removes the selected one.
    Key(SDLK_s);
    Click({1.2, 8.3});
    ASSERT_EQ(screen.editor().Level().trafficSignals.size(), 1u);
    Key(SDLK_UP);
    Key(SDLK_LEFT);
    EXPECT_DOUBLE_EQ(screen.editor().Level().trafficSignals[0].timeOpen, 3.5);
    EXPECT_DOUBLE_EQ(screen.editor().Level().trafficSignals[0].timeClosed, 1.5);
    ExpectPanelIsCurrent();
    Key(SDLK_DELETE);
    EXPECT_TRUE(screen.editor().Level().trafficSignals.empty());

    // A walk drawn with the walker tool.
    Key(SDLK_w);
    Drag({-3.0, 6.8}, {1.0, 6.8});
    ASSERT_EQ(screen.editor().Level().pedestrians.size(), 1u);
    EXPECT_DOUBLE_EQ(screen.editor().Level().pedestrians[0].waypoint2.x, 1.0);

    // The name, typed.
    Key(SDLK_n);
    for (int i = 0; i < 10; ++i) Key(SDLK_BACKSPACE);
    Type("Two ways");
    Key(SDLK_RETURN);
    EXPECT_EQ(screen.editor().Level().name, "Two ways");
}

TEST_F(EditorScreenTest, AMalformedFileOpensABlankLotNamingTheField) {
    const auto dir = std::filesystem::path(LOTBREAK_BIN_DIR) / "editor-screen-test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "bad.json";
    std::ofstream(file) << R"({"format": 1, "name": "L", "vehicles": [{"name": "Car_1", "position": [0, 0, 0],
        "yaw": "north", "directionType": "Forward", "waypoints": [[0, 0, 9], [0, 0, 30]]}]})";
    screen.Open(file.string());
    Frame();
    EXPECT_TRUE(screen.messageIsError());
    EXPECT_NE(screen.message().find("$.vehicles[0].yaw"), std::string::npos) << screen.message();
    EXPECT_TRUE(screen.editor().Level().vehicles.empty());
    // Saving then never writes over the file that could not be read.
    Click({0.6, 0.0});
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const bool saved = screen.Save();
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(saved) << screen.message();
    EXPECT_EQ(std::filesystem::path(screen.file()).filename(), "Level_Edit.json");
    std::ifstream in(file);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find("north"), std::string::npos);

    // A file that does not exist yet is a new level, and Save writes it.
    const auto fresh = dir / "fresh.json";
    std::filesystem::remove(fresh);
    screen.Open(fresh.string());
    EXPECT_FALSE(screen.messageIsError());
    Click({0.6, 0.0});
    ASSERT_TRUE(screen.Save()) << screen.message();
    EXPECT_TRUE(std::filesystem::exists(fresh));
}

TEST_F(EditorScreenTest, APlayTestRunsTheRealLevelSceneOnAScratchStoreAndTheBoardComesBackAsItWas) {
    Click({-0.6, -3.0});
    Click({1.9, 3.1});
    const std::string before = LevelTemplateToJson(screen.editor().Level()).dump();
    const auto dir = std::filesystem::path(LOTBREAK_BIN_DIR) / "editor-screen-test";
    std::filesystem::create_directories(dir);
    const auto save = (dir / "player.sqlite").string();
    std::filesystem::remove(save);
    engine::SettingsStore::Open(save);
    engine::SettingsStore::Current().SetInt(UserData::prefs_currentLevelIndex, 41);

    // G plays the board headless in the level scene, as the level tool's check does.
    Key(SDLK_g);
    EXPECT_FALSE(screen.messageIsError()) << screen.message();
    EXPECT_NE(screen.message().find("In the game"), std::string::npos);
    EXPECT_TRUE(screen.figures().faults.empty());

    PlayTest play;
    std::string error;
    ASSERT_TRUE(play.Start(screen.editor().Level(), error)) << error;
    for (int i = 0; i < 10; ++i) engine::Engine::Step();
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_EQ(GameManager::Instance->vehiclesCount, 2);
    EXPECT_EQ(GameManager::Instance->movesCount, 12);
    EXPECT_FALSE(play.Over());
    // Leaving the level scene (home) ends the run.
    engine::SceneManager::LoadScene("MainMenu");
    for (int i = 0; i < 5 && !play.Over(); ++i) engine::Engine::Step();
    EXPECT_TRUE(play.Over());
    play.Stop();
    EXPECT_EQ(LevelTemplateToJson(screen.editor().Level()).dump(), before);

    // The player's store was never written.
    engine::SettingsStore::Open(save);
    EXPECT_EQ(engine::SettingsStore::Current().GetInt(UserData::prefs_currentLevelIndex, 0), 41);
    engine::SettingsStore::Open(":memory:");
}

}  // namespace
}  // namespace lotbreak

namespace lotbreak {
namespace {

// The editor in a real (headless) window: Play hands the window to the level scene with its back
// button; that button hands it back to the editor with the board as it was.
class EditorSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        if (!TTF_WasInit()) TTF_Init();
        engine::ResetProcessState();
        std::string error;
        window = std::make_unique<Window>(false);
        ASSERT_TRUE(window->Open({SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960}, false, error))
            << error;
    }
    void TearDown() override {
        window.reset();
        engine::ResetProcessState();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Click(SDL_FPoint p) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(p.x);
            e.button.y = static_cast<Sint32>(p.y);
            SDL_PushEvent(&e);
        }
        window->PumpEvents();
    }
    SDL_FPoint Centre(const SDL_FRect& r) const { return {r.x + r.w / 2, r.y + r.h / 2}; }
    SDL_FPoint ButtonOf(EditorLayout::Action action) const {
        const EditorLayout layout(540, 960);
        for (const auto& b : layout.buttons())
            if (b.action == action) return Centre(b.rect);
        return {0, 0};
    }

    std::unique_ptr<Window> window;
};

TEST_F(EditorSessionTest, PlayGoesToTheLevelSceneAndBackToEditorReturnsTheBoard) {
    EditorSession session(*window, false);
    session.Open(std::string(LOTBREAK_DEFAULT_CONTENT) + "/levels/level_031.json");
    session.screen().Select(EditorScreen::Kind::Car, 2);
    const std::string board = LevelTemplateToJson(session.screen().editor().Level()).dump();
    Click(ButtonOf(EditorLayout::Action::Play));
    ASSERT_TRUE(session.Tick(false));
    ASSERT_TRUE(session.playing());
    for (int i = 0; i < 30; ++i) engine::Engine::Step();
    window->Render();
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_EQ(GameManager::Instance->vehiclesCount, 12);

    // A click on the board goes to the game, not to the editor.
    Click(EditorLayout(540, 960).ToPixels({0, 0}));
    EXPECT_TRUE(session.Tick(false));
    EXPECT_TRUE(session.playing());

    Click(Centre(PlayTestBar::ButtonRect(540, 960)));
    EXPECT_TRUE(session.Tick(false));
    EXPECT_FALSE(session.playing());
    EXPECT_FALSE(GameManager::Instance);
    EXPECT_EQ(session.screen().message(), "Back from the play-test");
    EXPECT_EQ(LevelTemplateToJson(session.screen().editor().Level()).dump(), board);
    EXPECT_EQ(session.screen().selection().index, 2);
    EXPECT_FALSE(session.screen().editor().CanUndo());
}

}  // namespace
}  // namespace lotbreak

namespace lotbreak {
namespace {

// With development keys the settings panel gets an "Editor" button just below it, and only while it
// is open.
TEST_F(EditorScreenTest, TheSettingsPanelOffersTheEditorWhileItIsOpen) {
    auto* canvas = engine::World::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* full = canvas->AddComponent<engine::RectTransform>();
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    full->sizeDelta = {0, 0};
    auto* panel = engine::World::Create("settingsPanel", canvas->transform());
    auto* rt = panel->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {820, 760};  // centred, as in the level screen
    EditorEntry entry(atlas);

    const auto r = EditorEntry::ButtonRect(kWidth, kHeight);
    ASSERT_TRUE(r);
    EXPECT_GT(r->y, kHeight / 2 + 760 / 4);  // below the panel (half the reference size here)
    EXPECT_LT(r->y + r->h, kHeight);
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(r->x + r->w / 2);
    e.button.y = static_cast<Sint32>(r->y + r->h / 2);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        e.type = type;
        EXPECT_TRUE(entry.Handle(e, kWidth, kHeight));
    }
    EXPECT_TRUE(entry.TakeRequest());
    EXPECT_FALSE(entry.TakeRequest());

    panel->SetActive(false);
    EXPECT_FALSE(EditorEntry::ButtonRect(kWidth, kHeight));
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        e.type = type;
        EXPECT_FALSE(entry.Handle(e, kWidth, kHeight));  // the game gets the click
    }
    EXPECT_FALSE(entry.TakeRequest());
}

}  // namespace
}  // namespace lotbreak
