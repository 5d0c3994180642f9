// The driver's commands: reading their fields, running them on the game, and shaping the answers.
#include "app/Driver.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

#include "app/ElementJson.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"
#include "runtime/device/ResidentMemory.hpp"
#include "runtime/extensions/SimulatedStore.hpp"
#include "runtime/storage/StoreDatabase.hpp"

namespace vimble {

using nlohmann::json;

namespace {

// A command that cannot run as asked; its message is the answer's "error".
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

const json& field(const json& c, const char* key) {
    auto it = c.find(key);
    if (it == c.end()) throw CommandError(std::string("\"") + key + "\" is missing");
    return *it;
}

double number(const json& c, const char* key) {
    const json& v = field(c, key);
    if (!v.is_number()) throw CommandError(std::string("\"") + key + "\" must be a number");
    return v.get<double>();
}

std::int64_t integer(const json& c, const char* key, std::int64_t min, std::int64_t max) {
    const json& v = field(c, key);
    // Unsigned JSON numbers beyond the signed range are out of every range asked for here.
    bool whole = v.is_number_integer() &&
                 !(v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max));
    if (!whole || v.get<std::int64_t>() < min || v.get<std::int64_t>() > max)
        throw CommandError(std::string("\"") + key + "\" must be a whole number from " + std::to_string(min) +
                           " to " + std::to_string(max));
    return v.get<std::int64_t>();
}

std::string text(const json& c, const char* key) {
    const json& v = field(c, key);
    if (!v.is_string() || v.get<std::string>().empty())
        throw CommandError(std::string("\"") + key + "\" must be a non-empty text");
    return v.get<std::string>();
}

bool boolean(const json& c, const char* key) {
    const json& v = field(c, key);
    if (!v.is_boolean()) throw CommandError(std::string("\"") + key + "\" must be true or false");
    return v.get<bool>();
}

// A field that may be left out; when given it must be a text (possibly empty).
std::optional<std::string> optionalText(const json& c, const char* key) {
    auto it = c.find(key);
    if (it == c.end()) return std::nullopt;
    if (!it->is_string()) throw CommandError(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

json parseCommand(const std::string& line) {
    try {
        return json::parse(line);
    } catch (const json::parse_error& e) {
        throw CommandError(std::string("malformed JSON: ") + e.what());
    } catch (const json::out_of_range& e) {
        // The one valid-looking JSON the parser refuses: a number beyond a double ("1e400").
        throw CommandError(std::string("malformed JSON: a number is too large (") + e.what() + ")");
    }
}

json okAnswer(json fields = json::object()) {
    json answer = {{"ok", true}};
    answer.update(fields);
    return answer;
}

json errorAnswer(const std::string& message) {
    return {{"ok", false}, {"error", message}};
}

// Elements in the tree under e (e included) and the listeners they hold.
void countTree(const Element& e, size_t& elements, size_t& listeners) {
    ++elements;
    listeners += e.listenerCount();
    for (size_t i = 0; i < e.numChildren(); ++i) countTree(*e.getChildAt(i), elements, listeners);
}

// The shipped art unless the config brings its own; a phone's extensions, scripted by commands.
RuntimeConfig prepared(RuntimeConfig config) {
    if (!config.art) config.art = std::make_shared<const ArtLibrary>(ArtLibrary::load(gameFilesDir()));
    std::optional<std::filesystem::path> ledger = std::move(config.extensions.storeLedger);
    config.extensions = extensionsFor(config.device.platform, SimulationMode::Scripted);
    config.extensions.storeLedger = std::move(ledger);
    return config;
}

}  // namespace

const Driver::CommandEntry Driver::kCommands[] = {
    {"advance", &Driver::advance},
    {"press", &Driver::press},
    {"move", &Driver::move},
    {"key", &Driver::key},
    {"release", &Driver::release},
    {"tap", &Driver::tap},
    {"state", &Driver::state},
    {"stats", &Driver::stats},
    {"element", &Driver::element},
    {"events", &Driver::events},
    {"stores", &Driver::stores},
    {"resize", &Driver::resize},
    {"activate", &Driver::activate},
    {"deactivate", &Driver::deactivate},
    {"screenshot", &Driver::screenshot},
    {"quit", &Driver::quit},
    {"network_change", &Driver::networkChange},
    {"settle", &Driver::settleRequests},
    {"ad_available", &Driver::adAvailable},
    {"ad_event", &Driver::adEvent},
    {"billing_init", &Driver::billingInit},
    {"payment_result", &Driver::paymentResult},
    {"share_result", &Driver::shareResult},
};

Driver::Driver(RuntimeConfig config, FrameWriter writeFrame)
    : headless_(std::make_unique<HeadlessDriverBackend>(prepared(std::move(config)), std::move(writeFrame))),
      backend_(*headless_),
      root_(backend_.runtime().stage().addChild(std::make_unique<GAME_root>(backend_.runtime()))) {
    root_.APP_START();
    settle();
}

Driver::Driver(DriverBackend& backend, GAME_root& root) : backend_(backend), root_(root) {}

void Driver::settle() {
    backend_.runtime().settle();
}

std::string Driver::handleLine(const std::string& line) {
    // Whatever the line holds and whatever the game does with it, it gets one answer and the
    // driver serves the next line.
    json answer;
    try {
        answer = handle(parseCommand(line));
    } catch (const CommandError& e) {
        answer = errorAnswer(e.what());
    } catch (const std::exception& e) {
        answer = errorAnswer(std::string("the line could not be handled: ") + e.what());
    } catch (...) {
        answer = errorAnswer("the line could not be handled");
    }
    // Texts from the game may hold broken UTF-8; the answer line must stay valid JSON.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::vector<std::string> Driver::commandNames() {
    std::vector<std::string> names;
    for (const CommandEntry& entry : kCommands) names.emplace_back(entry.name);
    return names;
}

json Driver::handle(const json& command) {
    if (!command.is_object()) return errorAnswer("a command must be a JSON object");
    auto cmd = command.find("cmd");
    if (cmd == command.end() || !cmd->is_string()) return errorAnswer("\"cmd\" is missing or not a text");
    const std::string& name = cmd->get_ref<const std::string&>();
    for (const CommandEntry& entry : kCommands) {
        if (name != entry.name) continue;
        if (auto why = backend_.refusal(name)) return errorAnswer(name + ": " + *why);
        try {
            return (this->*entry.run)(command);
        } catch (const CommandError& e) {
            return errorAnswer(name + ": " + e.what());
        } catch (const std::exception& e) {
            // The game itself failed inside the command; report it and keep serving.
            return errorAnswer(name + ": the game failed: " + e.what());
        } catch (...) {
            return errorAnswer(name + ": the game failed");
        }
    }
    return errorAnswer("unknown command \"" + name + "\"");
}

json Driver::advance(const json& c) {
    Ms now = backend_.advance(Ms{integer(c, "ms", 0, kMaxAdvanceMs)});
    return okAnswer({{"now", now.count()}});
}

json Driver::pointer(const json& c, PointerAction action) {
    Point p{number(c, "x"), number(c, "y")};
    backend_.runtime().screenPointerNow(action, p);
    return okAnswer();
}

json Driver::key(const json& c) {
    std::string name = text(c, "key");
    std::optional<Key> k = keyFromName(name);
    if (!k) throw CommandError("\"key\" must be one of " + keyNameList());
    backend_.runtime().keyNow(*k);
    return okAnswer();
}

Element& Driver::elementAt(const json& c) {
    std::string path = text(c, "path");
    Element* e = root_.findByPath(path);
    if (!e) throw CommandError("no element at \"" + path + "\"");
    return *e;
}

json Driver::tap(const json& c) {
    Element& e = elementAt(c);
    Runtime& runtime = backend_.runtime();
    Rect b = e.getBounds(&runtime.stage());
    Point centre = runtime.stage().screen().toScreen({b.x + b.width / 2, b.y + b.height / 2});
    runtime.screenPointerNow(PointerAction::Press, centre);
    backend_.step();
    runtime.screenPointerNow(PointerAction::Release, centre);
    return okAnswer({{"x", centre.x}, {"y", centre.y}});
}

json Driver::state(const json&) {
    Stage& stage = backend_.runtime().stage();
    json elements = json::array();
    for (size_t i = 0; i < root_.numChildren(); ++i)
        elements.push_back(describeElement(*root_.getChildAt(i), stage));
    json answer = okAnswer({
        {"now", backend_.now().count()},
        {"stage", {{"width", stage.stageWidth()}, {"height", stage.stageHeight()}}},
        {"screen",
         {{"width", stage.screen().screenWidth},
          {"height", stage.screen().screenHeight},
          {"column_x", stage.screen().columnX}}},
        {"record", recordToJson(root_)},
        {"elements", std::move(elements)},
    });
    if (auto facts = backend_.facts()) answer["window"] = std::move(*facts);
    return answer;
}

json Driver::stats(const json&) {
    Runtime& runtime = backend_.runtime();
    size_t elements = 0, listeners = 0;
    countTree(runtime.stage(), elements, listeners);
    return okAnswer({{"runtime",
                      {{"elements", elements},
                       {"listeners", listeners},
                       {"stage_listeners", runtime.stage().listenerCount()},
                       {"app_listeners", runtime.appListenerCount()},
                       {"tweens", runtime.motion().tweenCount()},
                       {"delayed_calls", runtime.motion().callCount()},
                       {"timers", runtime.motion().timerCount()},
                       {"requests", runtime.http().inFlight()},
                       {"resident_kib", residentMemoryKib()}}}});
}

json Driver::element(const json& c) {
    Element& e = elementAt(c);
    json description = describeElement(e, backend_.runtime().stage());
    json children = json::array();
    for (size_t i = 0; i < e.numChildren(); ++i) children.push_back(e.getChildAt(i)->name);
    description["children"] = std::move(children);
    return okAnswer({{"element", std::move(description)}});
}

json Driver::events(const json&) {
    const size_t dropped = backend_.takeDroppedEvents();
    json answer = okAnswer({{"events", backend_.takeEvents()}});
    if (dropped > 0) answer["dropped"] = dropped;
    return answer;
}

json Driver::stores(const json&) {
    // A second reader of the file, so the answer is what is on disk now, not what the game holds.
    std::string problems;
    auto disk =
        StoreDatabase::readOnly(backend_.runtime().dataDir(), [&](const std::string& m) { problems += m; });
    json all = json::object();
    for (const std::string& storeName : disk->storeNames()) {
        json keys = json::object();
        for (const auto& [key, value] : disk->store(storeName).values()) {
            json v = std::visit(
                [](const auto& x) -> json {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<T, DateValue>) {
                        return x.ms;
                    } else if constexpr (std::is_same_v<T, double>) {
                        return std::isnan(x) ? json(nullptr) : json(x);
                    } else {
                        return x;
                    }
                },
                value);
            keys[key] = {{"type", std::string(typeName(typeOf(value)))}, {"value", std::move(v)}};
        }
        all[storeName] = std::move(keys);
    }
    json answer = okAnswer({{"stores", std::move(all)}});
    if (!problems.empty()) answer["problem"] = problems;
    return answer;
}

json Driver::resize(const json& c) {
    auto width = static_cast<int>(integer(c, "width", 1, 8192));
    auto height = static_cast<int>(integer(c, "height", 1, 8192));
    backend_.runtime().resizeScreen(width, height);
    settle();
    return okAnswer();
}

json Driver::activate(const json&) {
    backend_.runtime().notifyApp(AppNotice::Activate);
    return okAnswer();
}

json Driver::deactivate(const json&) {
    backend_.runtime().notifyApp(AppNotice::Deactivate);
    return okAnswer();
}

json Driver::networkChange(const json&) {
    backend_.runtime().notifyApp(AppNotice::NetworkChange);
    return okAnswer();
}

json Driver::settleRequests(const json& c) {
    HttpClient& http = backend_.runtime().http();
    http.waitIdle(Ms{integer(c, "ms", 0, kMaxSettleMs)});
    backend_.step();  // hands the answers and failures to the game
    return okAnswer({{"in_flight", http.inFlight()}});
}

json Driver::screenshot(const json& c) {
    std::string path = text(c, "path");
    std::string failure = backend_.screenshot(path);
    if (!failure.empty()) throw CommandError(failure);
    return okAnswer({{"path", path}});
}

json Driver::quit(const json&) {
    quit_ = true;
    return okAnswer();
}

SimulatedDevice& Driver::simulatedDevice() {
    SimulatedDevice* device = backend_.runtime().extensions().simulated();
    if (!device) throw CommandError("this platform has no advertising, billing or social extension");
    return *device;
}

json Driver::adAvailable(const json& c) {
    bool available = boolean(c, "available");
    simulatedDevice().simulatedAdvertising().setAvailable(available);
    return okAnswer();
}

json Driver::adEvent(const json& c) {
    static constexpr std::pair<const char*, AdEvent> kEvents[] = {
        {"rewarded", AdEvent::RewardedVideoRewarded},
        {"show_failed", AdEvent::RewardedVideoShowFailed},
        {"interstitial_closed", AdEvent::InterstitialClosed},
        {"banner_loaded", AdEvent::BannerLoaded},
        {"banner_failed", AdEvent::BannerLoadFailed},
    };
    const json& name = field(c, "event");
    auto event = std::find_if(std::begin(kEvents), std::end(kEvents), [&](const auto& e) {
        return name.is_string() && name.get<std::string>() == e.first;
    });
    if (event == std::end(kEvents))
        throw CommandError(
            "\"event\" must be \"rewarded\", \"show_failed\", \"interstitial_closed\", \"banner_loaded\" or "
            "\"banner_failed\"");
    std::optional<std::string> payload = optionalText(c, "payload");
    std::string refused = simulatedDevice().simulatedAdvertising().raise(event->second, payload);
    if (!refused.empty()) throw CommandError(refused);
    return okAnswer();
}

namespace {

constexpr std::int64_t kMinStatus = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxStatus = std::numeric_limits<std::int32_t>::max();

// A text inside an object field; `where` names the object in messages ("products[2]", "purchase").
std::string memberText(const json& object, const std::string& where, const char* key, bool nonEmpty) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || (nonEmpty && it->get<std::string>().empty()))
        throw CommandError("\"" + where + "." + key + "\" must be a" + (nonEmpty ? " non-empty" : "") +
                           " text");
    return it->get<std::string>();
}

StoreProduct productFrom(const json& p, const std::string& where) {
    if (!p.is_object())
        throw CommandError("\"" + where + "\" must be an object with \"id\", \"price\" and \"currency\"");
    auto optional = [&](const char* key) { return p.contains(key) ? memberText(p, where, key, false) : ""; };
    return {memberText(p, where, "id", true), optional("title"), optional("description"),
            memberText(p, where, "price", false), memberText(p, where, "currency", false)};
}

}  // namespace

json Driver::billingInit(const json& c) {
    BillingInitResult result{static_cast<int>(integer(c, "status", kMinStatus, kMaxStatus)),
                             optionalText(c, "message").value_or("")};
    std::optional<std::vector<StoreProduct>> products;
    if (auto it = c.find("products"); it != c.end()) {
        if (!it->is_array()) throw CommandError("\"products\" must be a list of products");
        products.emplace();
        for (size_t i = 0; i < it->size(); ++i)
            products->push_back(productFrom((*it)[i], "products[" + std::to_string(i) + "]"));
    }
    std::optional<std::string> currency = optionalText(c, "currency");
    if (currency && !isCurrencyCode(*currency))
        throw CommandError("\"currency\" must be a currency code of three capital letters");
    std::string refused =
        simulatedDevice().simulatedBilling().answerInit(result, std::move(products), currency);
    if (!refused.empty()) throw CommandError(refused);
    return okAnswer();
}

json Driver::paymentResult(const json& c) {
    PurchaseResult result;
    result.status = static_cast<int>(integer(c, "status", kMinStatus, kMaxStatus));
    const json& purchase = field(c, "purchase");
    if (!purchase.is_null()) {
        const char* const kShape =
            "\"purchase\" must be null or an object with \"product\", \"token\" and \"type\"";
        if (!purchase.is_object()) throw CommandError(kShape);
        PurchaseRecord record;
        record.productId = memberText(purchase, "purchase", "product", true);
        record.token = memberText(purchase, "purchase", "token", true);
        auto type = purchase.contains("type") && purchase["type"].is_string()
                        ? billingTypeFromName(purchase["type"].get<std::string>())
                        : std::nullopt;
        if (!type)
            throw CommandError(
                "\"purchase.type\" must be \"consumable\", \"non_consumable\" or \"subscription\"");
        record.type = *type;
        result.purchase = record;
    }
    result.message = optionalText(c, "message").value_or("");
    if (c.contains("consumed")) result.alreadyConsumed = boolean(c, "consumed");
    std::string refused = simulatedDevice().simulatedBilling().answerPayment(result);
    if (!refused.empty()) throw CommandError(refused);
    return okAnswer();
}

json Driver::shareResult(const json& c) {
    ShareResult result;
    result.cancelled = boolean(c, "cancelled");
    if (auto it = c.find("error"); it != c.end() && !it->is_null()) {
        if (!it->is_string()) throw CommandError("\"error\" must be a text or null");
        result.error = it->get<std::string>();
    }
    std::string refused = simulatedDevice().simulatedSocial().answerShare(result);
    if (!refused.empty()) throw CommandError(refused);
    return okAnswer();
}

}  // namespace vimble
