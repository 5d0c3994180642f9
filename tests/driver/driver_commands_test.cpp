// The driver's commands answered in-process: a table of command lines and what each must answer.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "TempFolder.hpp"
#include "app/Driver.hpp"
#include "runtime/display/TextField.hpp"
#include "tests/net/LoopbackServers.hpp"

namespace vimble {
namespace {

using nlohmann::json;

// True when every member of `part` is in `whole` with the same value (objects compared member-wise).
bool containsJson(const json& whole, const json& part) {
    if (!part.is_object()) return whole == part;
    if (!whole.is_object()) return false;
    for (auto it = part.begin(); it != part.end(); ++it)
        if (!whole.contains(it.key()) || !containsJson(whole[it.key()], it.value())) return false;
    return true;
}

class DriverTest : public ::testing::Test {
protected:
    DriverTest() : driver_(config()) {}

    RuntimeConfig config() {
        RuntimeConfig c;
        c.stageWidth = 360;
        c.stageHeight = 780;
        c.seed = 7;
        c.startDateMs = 1704110400000;
        c.dataDir = data_.path();
        // The game's own probe and uploads fail at once, so the answers never depend on the network.
        c.offline = true;
        return c;
    }

    json send(const std::string& line) { return json::parse(driver_.handleLine(line)); }

    // A panel at (100, 200), scale 2, drawn 50 x 40, with a label and a rich text one level down.
    Element& addPanel() {
        auto panel = std::make_unique<Element>();
        panel->name = "PANEL";
        panel->className = "BLOCK_TEST_PANEL";
        panel->x = 100;
        panel->y = 200;
        panel->scaleX = panel->scaleY = 2;
        panel->graphics().beginFill(0x884422);
        panel->graphics().drawRect(0, 0, 50, 40);
        panel->graphics().endFill();
        auto label = std::make_unique<TextField>();
        label->name = "label";
        label->setBox({0, 0, 20, 10});
        label->setText("hello");
        panel->addChild(std::move(label));
        auto inner = std::make_unique<Element>();
        inner->name = "inner";
        auto score = std::make_unique<TextField>();
        score->name = "score";
        score->setBox({0, 0, 20, 10});
        score->setHtmlText("<b>15</b>");
        inner->addChild(std::move(score));
        panel->addChild(std::move(inner));
        return driver_.root().addChild(std::move(panel));
    }

    test::TempFolder data_;
    Driver driver_;
};

struct CommandCase {
    const char* line;
    bool ok;
    const char* expected;  // for answers that succeed: JSON the answer must contain; else a part of the error
};

TEST_F(DriverTest, AnswersEachCommandOrSaysWhatWasWrong) {
    addPanel();
    const std::vector<CommandCase> cases = {
        {R"({"cmd":"state"})", true, R"({"now":0,"stage":{"width":360,"height":780}})"},
        {R"({"cmd":"advance","ms":0})", true, R"({"now":0})"},
        {R"({"cmd":"advance","ms":1000})", true, R"({"now":1000})"},
        {R"({"cmd":"advance","ms":10})", true, R"({"now":1016})"},
        {R"({"cmd":"element","path":"PANEL"})", true,
         R"({"element":{"name":"PANEL","class":"BLOCK_TEST_PANEL","x":100,"y":200,"scaleX":2,"visible":true,
             "bounds":{"x":100,"y":200,"width":100,"height":80},
             "texts":{"label":"hello","inner/score":"<b>15</b>"},"children":["label","inner"]}})"},
        {R"({"cmd":"element","path":"PANEL/label"})", true, R"({"element":{"text":"hello","children":[]}})"},
        {R"({"cmd":"tap","path":"PANEL"})", true, R"({"x":150,"y":240})"},
        {R"({"cmd":"press","x":1,"y":2.5})", true, R"({})"},
        {R"({"cmd":"move","x":3,"y":4})", true, R"({})"},
        {R"({"cmd":"release","x":3,"y":4})", true, R"({})"},
        {R"({"cmd":"events","extra":"ignored"})", true, R"({})"},
        {R"({"cmd":"key","key":"escape"})", true, R"({})"},
        {R"({"cmd":"activate"})", true, R"({})"},
        {R"({"cmd":"deactivate"})", true, R"({})"},
        {R"({"cmd":"network_change"})", true, R"({})"},
        {R"({"cmd":"settle","ms":0})", true, R"({})"},

        {R"(nope)", false, "malformed JSON"},
        {R"([1e400])", false, "malformed JSON: a number is too large"},
        {R"({"cmd":"advance","ms":1e400})", false, "malformed JSON: a number is too large"},
        {R"({"cmd":"press","x":-1e400,"y":0})", false, "malformed JSON: a number is too large"},
        {R"({"cmd":"state")", false, "malformed JSON"},
        {R"([1,2])", false, "a command must be a JSON object"},
        {R"({})", false, "\"cmd\" is missing or not a text"},
        {R"({"cmd":7})", false, "\"cmd\" is missing or not a text"},
        {R"({"cmd":"fly"})", false, "unknown command \"fly\""},
        {R"({"cmd":"advance"})", false, "advance: \"ms\" is missing"},
        {R"({"cmd":"advance","ms":"10"})", false,
         "advance: \"ms\" must be a whole number from 0 to 86400000"},
        {R"({"cmd":"advance","ms":-5})", false, "\"ms\" must be a whole number"},
        {R"({"cmd":"advance","ms":1.5})", false, "\"ms\" must be a whole number"},
        {R"({"cmd":"advance","ms":86400001})", false, "\"ms\" must be a whole number"},
        {R"({"cmd":"advance","ms":18446744073709551615})", false, "\"ms\" must be a whole number"},
        {R"({"cmd":"press","x":1})", false, "press: \"y\" is missing"},
        {R"({"cmd":"move","x":"1","y":2})", false, "move: \"x\" must be a number"},
        {R"({"cmd":"tap","path":"NOPE/part"})", false, "tap: no element at \"NOPE/part\""},
        {R"({"cmd":"tap","path":"PANEL/nothing"})", false, "tap: no element at \"PANEL/nothing\""},
        {R"({"cmd":"tap","path":""})", false, "tap: \"path\" must be a non-empty text"},
        {R"({"cmd":"tap","path":3})", false, "tap: \"path\" must be a non-empty text"},
        {R"({"cmd":"element"})", false, "element: \"path\" is missing"},
        {R"({"cmd":"resize","width":0,"height":10})", false,
         "resize: \"width\" must be a whole number from 1 to 8192"},
        {R"({"cmd":"resize","width":10})", false, "resize: \"height\" is missing"},
        {R"({"cmd":"screenshot"})", false, "screenshot: \"path\" is missing"},
        {R"({"cmd":"key"})", false, "key: \"key\" is missing"},
        {R"({"cmd":"key","key":"Left"})", false,
         "key: \"key\" must be one of left, right, up, down, enter, space, escape, m, f11"},
        {R"({"cmd":"settle"})", false, "settle: \"ms\" is missing"},
        {R"({"cmd":"settle","ms":60001})", false, "settle: \"ms\" must be a whole number from 0 to 60000"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.line);
        json answer = send(c.line);
        ASSERT_EQ(answer.value("ok", !c.ok), c.ok) << answer.dump();
        if (c.ok)
            EXPECT_TRUE(containsJson(answer, json::parse(c.expected))) << answer.dump();
        else
            EXPECT_NE(answer.value("error", "").find(c.expected), std::string::npos) << answer.dump();
    }
    EXPECT_FALSE(driver_.quitRequested());
}

TEST_F(DriverTest, StateListsTheRecordAndTheRootChildrenBackToFront) {
    addPanel();
    auto front = std::make_unique<Element>();
    front->name = "FRONT";
    front->visible = false;
    front->alpha = 0.5;
    driver_.root().addChild(std::move(front));

    json state = send(R"({"cmd":"state"})");
    EXPECT_EQ(state["record"], recordToJson(driver_.root()));
    EXPECT_EQ(state["record"]["GLB_OS"], "Web");  // the launch ran for the desktop platform
    const json& elements = state["elements"];
    ASSERT_EQ(elements.size(), driver_.root().numChildren());
    EXPECT_EQ(elements[elements.size() - 2]["name"], "PANEL");
    EXPECT_EQ(elements.back()["name"], "FRONT");
    EXPECT_EQ(elements.back()["visible"], false);
    EXPECT_EQ(elements.back()["alpha"], 0.5);
    EXPECT_EQ(elements.back()["texts"], json::object());
}

TEST_F(DriverTest, TapPressesAndReleasesAtTheCentreOneFrameApart) {
    Element& panel = addPanel();
    std::vector<std::string> seen;
    auto log = [&](const char* what) {
        return [&seen, what, this](Event& e) {
            seen.push_back(std::string(what) + "@" + std::to_string(driver_.backend().now().count()) + ":" +
                           std::to_string(static_cast<int>(e.stage.x)) + "," +
                           std::to_string(static_cast<int>(e.stage.y)));
        };
    };
    panel.addEventListener(EventType::Press, "test.press", log("press"));
    panel.addEventListener(EventType::Release, "test.release", log("release"));
    panel.addEventListener(EventType::Click, "test.click", log("click"));

    EXPECT_TRUE(send(R"({"cmd":"tap","path":"PANEL/inner/score"})")["ok"]);
    // The score field's box is 20 x 10 at the panel's origin, shown at scale 2.
    EXPECT_EQ(seen, (std::vector<std::string>{"press@0:120,210", "release@16:120,210", "click@16:120,210"}));
}

TEST_F(DriverTest, PointerEventsAreHandledAtOnceWithoutAFrame) {
    Element& panel = addPanel();
    int presses = 0;
    panel.addEventListener(EventType::Press, "test.press", [&](Event&) { ++presses; });
    send(R"({"cmd":"press","x":110,"y":210})");
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(driver_.backend().frames(), 0);
    send(R"({"cmd":"release","x":110,"y":210})");
    send(R"({"cmd":"press","x":10,"y":10})");  // outside the panel
    EXPECT_EQ(presses, 1);
}

TEST_F(DriverTest, KeysReachTheStageAtOnceWithoutAFrame) {
    std::vector<std::string> keys;
    driver_.backend().runtime().stage().addEventListener(
        EventType::KeyDown, "test.key", [&](Event& e) { keys.push_back(std::string(keyName(e.key))); });
    for (const char* name : {"up", "left", "enter", "m"}) send(json({{"cmd", "key"}, {"key", name}}).dump());
    EXPECT_EQ(keys, (std::vector<std::string>{"up", "left", "enter", "m"}));
    EXPECT_EQ(driver_.backend().frames(), 0);
}

TEST_F(DriverTest, EventsAreTakenOnceInTheOrderTheyHappened) {
    send(R"({"cmd":"advance","ms":100})");
    send(R"({"cmd":"events"})");  // the start-up probe's failure, offline
    driver_.backend().platform().sound().playEffect("Sound_woosh_open");
    driver_.backend().platform().openUrl("https://example.org/terms");
    driver_.backend().platform().record({{"type", "http"}, {"url", "http://127.0.0.1:9/httpapi"}});

    json first = send(R"({"cmd":"events"})");
    EXPECT_EQ(first["events"], json::parse(R"([
        {"type":"sound","at":100,"asset":"Sound_woosh_open"},
        {"type":"link","at":100,"url":"https://example.org/terms"},
        {"type":"http","at":100,"url":"http://127.0.0.1:9/httpapi"}])"));
    EXPECT_EQ(send(R"({"cmd":"events"})")["events"], json::array());
}

TEST_F(DriverTest, AnEventLogNobodyReadsKeepsOnlyItsNewestEvents) {
    send(R"({"cmd":"events"})");
    for (size_t i = 0; i < EventLog::kMaxKept + 25; ++i)
        driver_.backend().platform().record({{"type", "test"}, {"n", i}});
    json answer = send(R"({"cmd":"events"})");
    ASSERT_EQ(answer["events"].size(), EventLog::kMaxKept);
    EXPECT_EQ(answer["dropped"], 25);
    EXPECT_EQ(answer["events"][0]["n"], 25) << "the oldest go first";
    EXPECT_FALSE(send(R"({"cmd":"events"})").contains("dropped"));
}

TEST_F(DriverTest, ResizeActivationAndNetworkChangesReachTheGame) {
    int resized = 0;
    driver_.backend().runtime().stage().addEventListener(EventType::Resize, "test.resize",
                                                         [&](Event&) { ++resized; });
    std::vector<std::string> notices;
    Runtime& runtime = driver_.backend().runtime();
    runtime.addAppListener(AppNotice::Activate, "test", [&] { notices.push_back("activate"); });
    runtime.addAppListener(AppNotice::Deactivate, "test", [&] { notices.push_back("deactivate"); });
    runtime.addAppListener(AppNotice::NetworkChange, "test", [&] { notices.push_back("network change"); });

    send(R"({"cmd":"resize","width":1080,"height":1920})");
    send(R"({"cmd":"deactivate"})");
    send(R"({"cmd":"activate"})");
    send(R"({"cmd":"network_change"})");
    EXPECT_EQ(resized, 1);
    EXPECT_TRUE(
        containsJson(send(R"({"cmd":"state"})"), json::parse(R"({"stage":{"width":1080,"height":1920}})")));
    EXPECT_EQ(notices, (std::vector<std::string>{"deactivate", "activate", "network change"}));
}

TEST_F(DriverTest, SettleWaitsForTheRequestsInFlightThenHandsThemOverInOneFrame) {
    test::LoopbackServer server;
    test::SilentServer silent;
    HttpClient& http = driver_.backend().runtime().http();
    http.setOffline(false);
    int answered = 0;
    for (int i = 0; i < 3; ++i)
        http.send(HttpRequest::head(server.url("/echo")), [&](const HttpResponse&) { ++answered; });
    EXPECT_EQ(send(R"({"cmd":"settle","ms":5000})"), json::parse(R"({"ok":true,"in_flight":0})"));
    EXPECT_EQ(answered, 3);
    EXPECT_EQ(driver_.backend().frames(), 1);

    // One that never answers keeps the wait to its limit and stays in flight.
    http.send(HttpRequest::head(silent.url()), [&](const HttpResponse&) { ++answered; });
    http.send(HttpRequest::head(server.url("/echo")), [&](const HttpResponse&) { ++answered; });
    EXPECT_EQ(send(R"({"cmd":"settle","ms":200})"), json::parse(R"({"ok":true,"in_flight":1})"));
    EXPECT_EQ(answered, 4);
    // The game's own requests (its probe, its analytics) go elsewhere; these are the test's.
    json requests = json::array();
    const json events = send(R"({"cmd":"events"})")["events"];
    for (const json& e : events)
        if (e["type"] == "request" && e["url"].get<std::string>().rfind(server.url(""), 0) == 0)
            requests.push_back(e);
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_TRUE(containsJson(requests[0], {{"type", "request"},
                                           {"method", "HEAD"},
                                           {"url", server.url("/echo")},
                                           {"outcome", 200},
                                           {"at", 16}}))
        << requests[0].dump();
}

TEST(DriverEnd, EndingWithRequestsInFlightIsImmediate) {
    test::SilentServer silent;
    test::TempFolder data;
    RuntimeConfig config;
    config.dataDir = data.path();
    config.httpTimeouts = {Ms{30000}, Ms{30000}};
    auto driver = std::make_unique<Driver>(config);
    for (int i = 0; i < 5; ++i) driver->backend().runtime().http().send(HttpRequest::head(silent.url()), {});
    auto start = std::chrono::steady_clock::now();
    driver.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(DriverTest, ScreenshotWritesAPngOrPassesOnWhyNot) {
    addPanel();
    std::filesystem::path file = data_.path() / "shot.png";
    json answer = send(json({{"cmd", "screenshot"}, {"path", file.string()}}).dump());
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    std::ifstream png(file, std::ios::binary);
    std::string magic(8, '\0');
    png.read(magic.data(), 8);
    EXPECT_EQ(magic, "\x89PNG\r\n\x1a\n");

    json failed = send(
        json({{"cmd", "screenshot"}, {"path", (data_.path() / "no/such/folder/shot.png").string()}}).dump());
    EXPECT_EQ(failed["ok"], false);
    EXPECT_GT(failed["error"].get<std::string>().size(), std::string("screenshot: ").size()) << failed.dump();
}

TEST_F(DriverTest, QuitAnswersAndAsksTheCallerToEnd) {
    EXPECT_EQ(send(R"({"cmd":"quit"})"), json::parse(R"({"ok":true})"));
    EXPECT_TRUE(driver_.quitRequested());
}

TEST_F(DriverTest, BrokenTextFromTheGameStillGivesAValidAnswerLine) {
    Element& panel = addPanel();
    dynamic_cast<TextField&>(*panel.getChildByName("label")).setText("bad \xff byte");
    std::string line = driver_.handleLine(R"({"cmd":"element","path":"PANEL"})");
    json answer = json::parse(line);
    EXPECT_EQ(answer["element"]["texts"]["label"], "bad \xEF\xBF\xBD byte");
}

}  // namespace
}  // namespace vimble
