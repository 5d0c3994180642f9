// Killing the game at any moment of a save leaves every store whole: the previous save or the new
// one, never half of each, and never a save that had been reported done.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

#include "runtime/storage/StoreDatabase.hpp"
#include "tests/storage/StorageTestSupport.hpp"

namespace vimble::test {
namespace {

// Saved in this order by every round of the child; each key of a store carries the round number.
const std::vector<std::string> kStores = {"FREEBAR_VALUES", "SO_CORE_DATES", "SO_STATS",
                                          "ARRAY_IAP_DICTIONNARY"};
constexpr int kKeysPerStore = 6;

void fill(LocalStore& store, std::int32_t round) {
    store.clear();
    for (int k = 0; k < kKeysPerStore; ++k) {
        const std::string key = "key_" + std::to_string(k);
        switch (k % 5) {
            case 0:
                store.setInt(key, round);
                break;
            case 1:
                store.setText(key, std::to_string(round) + std::string(200, '.'));
                break;
            case 2:
                store.setDate(key, std::int64_t{round} * 1000 - 1700000000000);
                break;
            case 3:
                store.setReal(key, round + 0.25);
                break;
            case 4:
                store.setJson(key, nlohmann::json::array({{{"_Price", std::to_string(round)}}}));
                break;
        }
    }
}

// The round every key of the store carries, 0 for a store never saved, or none when keys disagree.
std::optional<std::int64_t> roundOf(const LocalStore& store) {
    if (store.keys().empty()) return 0;
    std::set<std::int64_t> seen;
    for (int k = 0; k < kKeysPerStore; ++k) {
        const std::string key = "key_" + std::to_string(k);
        std::optional<std::int64_t> r;
        switch (k % 5) {
            case 0:
                r = store.getInt(key);
                break;
            case 1:
                if (auto t = store.getText(key)) r = std::stoll(*t);
                break;
            case 2:
                if (auto d = store.getDate(key)) r = (*d + 1700000000000) / 1000;
                break;
            case 3:
                if (auto v = store.getReal(key)) r = static_cast<std::int64_t>(*v - 0.25);
                break;
            case 4:
                if (auto j = store.getJson(key)) r = std::stoll(j->at(0).at("_Price").get<std::string>());
                break;
        }
        if (!r) return std::nullopt;
        seen.insert(*r);
    }
    if (seen.size() != 1 || store.keys().size() != kKeysPerStore) return std::nullopt;
    return *seen.begin();
}

// The child: saves round after round until it is killed, telling the parent each finished round.
[[noreturn]] void saveForever(const std::filesystem::path& dir, int doneFd) {
    auto db = StoreDatabase::open(dir, [](const std::string&) {});
    // Carry on from the last store's round, so a round cut short is saved again from its start.
    const auto last = roundOf(db->store(kStores.back()));
    for (std::int32_t round = static_cast<std::int32_t>(last.value_or(0)) + 1;; ++round) {
        for (const std::string& name : kStores) {
            LocalStore& store = db->store(name);
            fill(store, round);
            if (!store.flush()) _exit(3);
        }
        if (write(doneFd, &round, sizeof round) != sizeof round) _exit(4);
    }
}

// A child saving in a folder of its own, and the pipe on which it tells its finished rounds.
struct Saver {
    pid_t pid;
    int done;
};

Saver startSaver(const std::filesystem::path& dir) {
    int done[2];
    if (pipe(done) != 0) throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("no fork");
    if (child == 0) {
        close(done[0]);
        saveForever(dir, done[1]);
    }
    close(done[1]);
    return {child, done[0]};
}

// How long a child takes from its start to its first finished round here: a desktop takes a few
// milliseconds, an emulator or a slow phone many times that, and the kills must land all over the
// first rounds on either.
std::chrono::microseconds timeToFirstRound() {
    TempFolder folder;
    const auto start = std::chrono::steady_clock::now();
    const Saver saver = startSaver(folder.path());
    std::int32_t round = 0;
    const bool told = read(saver.done, &round, sizeof round) == sizeof round;
    const auto took = std::chrono::steady_clock::now() - start;
    kill(saver.pid, SIGKILL);
    waitpid(saver.pid, nullptr, 0);
    close(saver.done);
    if (!told) throw std::runtime_error("the child never finished a save");
    return std::chrono::duration_cast<std::chrono::microseconds>(took);
}

TEST(StoreCrashTest, EveryStoreIsWholeAfterAKillAtAnyMoment) {
    TempFolder folder;
    std::mt19937 random(20240611);
    // About five rounds on a desktop, and at least the first two on any machine.
    const auto window = std::max(std::chrono::microseconds(25000), 2 * timeToFirstRound());
    std::uniform_int_distribution<std::int64_t> delayUs(0, window.count());
    std::int64_t lastDone = 0;  // the newest round a child reported saved
    int roundsCaughtMidway = 0;

    for (int kill = 0; kill < 100; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const auto [child, done] = startSaver(folder.path());
        // Waiting on the child is the one wait on real time here: it sets where the kill lands.
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        std::int32_t round = 0;
        while (read(done, &round, sizeof round) == sizeof round) lastDone = round;
        close(done);

        ReportLog log;
        auto db = StoreDatabase::open(folder.path(), log.reporter());
        ASSERT_TRUE(log.lines.empty()) << log.lines.front();
        std::vector<std::int64_t> rounds;
        for (const std::string& name : kStores) {
            const std::optional<std::int64_t> r = roundOf(db->store(name));
            ASSERT_TRUE(r.has_value()) << name << " holds keys of different saves";
            rounds.push_back(*r);
        }
        db.reset();
        // Stores are saved in order, so a kill mid-round leaves a prefix of them one round ahead.
        const std::int64_t newest = rounds.front();
        for (std::size_t i = 1; i < rounds.size(); ++i) {
            EXPECT_LE(rounds[i], rounds[i - 1]);
            EXPECT_GE(rounds[i], newest - 1);
        }
        EXPECT_GE(rounds.back(), lastDone) << "a save reported done was lost";
        EXPECT_LE(newest, lastDone + 1);
        if (rounds.front() != rounds.back()) ++roundsCaughtMidway;
        lastDone = rounds.back();
        ASSERT_EQ(integrityOf(folder.path() / StoreDatabase::kFileName), "ok");
    }
    EXPECT_GT(lastDone, 0) << "the children never finished a save";
    RecordProperty("rounds_saved", static_cast<int>(lastDone));
    RecordProperty("kills_between_stores", roundsCaughtMidway);
    RecordProperty("kill_window_us", static_cast<int>(window.count()));
}

}  // namespace
}  // namespace vimble::test
