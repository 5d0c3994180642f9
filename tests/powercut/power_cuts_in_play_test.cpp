// Power cuts at random moments of first runs, purchases and closings of the game.
//
// A kill keeps the page cache, so it never shows whether the game synced the right things in the
// right order. Here the game plays through the driver while every write of its stores and of its
// own files is recorded; cuts at random moments of the record leave folders that must pass
// PRAGMA integrity_check and hold, file by file, what the game had answered for at the cut, or
// something it wrote later. An older version is a lost save, anything else a torn one. The next
// game starts on the folder of the last cut; every few games the player starts afresh.
//
// VIMBLE_POWER_CUTS sets how many cuts (300 by default), VIMBLE_POWER_CUT_SEED the seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "app/Driver.hpp"
#include "backends/sdl/DesktopPrefs.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"
#include "tests/powercut/RecordedFolder.hpp"
#include "tests/powercut/SavedStores.hpp"

namespace vimble::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Loss = CutDisk::Loss;

constexpr int kCutsPerGame = 10;
constexpr int kGamesPerPlayer = 3;  // then a first run again
constexpr int kPacks = 6;
constexpr std::int64_t kStartDateMs = 1704110400000;

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

std::shared_ptr<const ArtLibrary> shippedArt() {
    static const auto art = std::make_shared<const ArtLibrary>(ArtLibrary::load(gameFilesDir()));
    return art;
}

struct Tally {
    int cuts = 0, games = 0, firstRuns = 0, purchases = 0, closings = 0;
    int midSave = 0, dropped = 0, tornWrites = 0;
    int torn = 0, lost = 0;
};

// One game on a recorded folder, from its start to its closing, each command answered before the
// next, as the window would play it.
class RecordedGame {
public:
    RecordedGame(RecordedFolder& recorded, int number, std::mt19937_64& random)
        : recorded_(recorded), random_(random) {
        RuntimeConfig config;
        config.stageWidth = 360;
        config.stageHeight = 780;
        config.seed = static_cast<std::uint64_t>(number) + 1;
        config.startDateMs = kStartDateMs + number * 3600000LL;
        config.dataDir = recorded.folder.path();
        config.offline = true;
        config.device.platform = "AND";
        config.art = shippedArt();
        config.fileCalls = &*recorded.calls;
        driver_.emplace(std::move(config));  // the start: the stores read, the version file written
        recorded_.disk->acknowledge();
    }

    json send(json command) {
        json answer = driver_->handle(command);
        recorded_.disk->acknowledge();
        return answer;
    }

    // Past the loading screen, the terms accepted on a first run, and the store answering.
    void start() {
        send({{"cmd", "advance"}, {"ms", 700}});
        send(
            {{"cmd", "tap"}, {"path", "popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms"}});
        send({{"cmd", "tap"},
              {"path", "popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso"}});
        send({{"cmd", "advance"}, {"ms", 1000}});
        send({{"cmd", "billing_init"}, {"status", 1}, {"currency", "EUR"}});
        send({{"cmd", "advance"}, {"ms", 50}});
    }

    // A coin pack bought in the shop: the coins are saved with the delivery.
    bool purchase(const std::string& token) {
        send({{"cmd", "tap"}, {"path", "BLOCK_HC_SC/BTN_iap"}});
        send({{"cmd", "advance"}, {"ms", 600}});
        const int pack = std::uniform_int_distribution<int>(0, kPacks - 1)(random_);
        send({{"cmd", "tap"}, {"path", "POPUP_IAP/draggerY_2/btn_iap_price" + std::to_string(pack)}});
        send({{"cmd", "advance"}, {"ms", 50}});
        const json bought = {{"product", "id_iap_hc_value" + std::to_string(pack + 1)},
                             {"token", token},
                             {"type", "consumable"}};
        const bool paid =
            send({{"cmd", "payment_result"}, {"status", 1}, {"purchase", bought}})["ok"] == true;
        send({{"cmd", "advance"}, {"ms", 650}});
        send({{"cmd", "tap"}, {"path", "popup_purchased_iap/UI_box/Btn_purchased_Close"}});
        send({{"cmd", "advance"}, {"ms", 600}});
        return paid;
    }

    void away() {
        send({{"cmd", "deactivate"}});
        send({{"cmd", "advance"}, {"ms", 100}});
        send({{"cmd", "activate"}});
        send({{"cmd", "advance"}, {"ms", 100}});
    }

    // The window closing: the game's deactivation, then the window's own preferences.
    void close(const DesktopPrefs& prefs) {
        send({{"cmd", "deactivate"}});
        driver_.reset();
        EXPECT_EQ(saveDesktopPrefs(recorded_.folder.path() / kDesktopFile, prefs, *recorded_.calls), "");
        recorded_.disk->acknowledge();
    }

private:
    RecordedFolder& recorded_;
    std::mt19937_64& random_;
    std::optional<Driver> driver_;
};

// Judges the folders cuts left in one game's record, file by file, against that file's versions.
class Judge {
public:
    Judge(const CutDisk& disk, const fs::path& scratch) : disk_(disk), scratch_(scratch) {}

    enum class Verdict { Ok, Lost, Torn };

    // The verdict on `file`, and when it is not Ok, what was found.
    std::pair<Verdict, std::string> judge(const CutDisk::Cut& cut, const std::string& file) {
        std::optional<std::string> found;
        if (file == kStores) {
            const SavedStores saved = readSavedStores(cut.files, scratch_);
            if (saved.verdict != "ok") return {Verdict::Torn, saved.verdict};
            found = saved.rows;
        } else if (auto it = cut.files.find(file); it != cut.files.end()) {
            found = it->second;
        }
        const std::vector<CutDisk::Version> versions = disk_.versionsOf(file);
        // The newest version the game had answered for at the cut, and whatever it wrote after.
        std::size_t committed = 0;
        for (std::size_t i = 0; i < versions.size(); ++i)
            if (versions[i].committedAt <= cut.step) committed = i;
        for (std::size_t i = committed; i < versions.size() && versions[i].step <= cut.step; ++i)
            if (content(file, versions[i]) == found) return {Verdict::Ok, {}};
        for (std::size_t i = 0; i < committed; ++i)
            if (content(file, versions[i]) == found) return {Verdict::Lost, found.value_or("(no file)")};
        return {Verdict::Torn, found.value_or("(no file)")};
    }

private:
    // A version as the check reads it: the stores as their rows, other files byte for byte.
    std::optional<std::string> content(const std::string& file, const CutDisk::Version& version) {
        if (file != kStores) return version.bytes;
        auto [it, added] = storeRows_.try_emplace(version.step);
        // The first version is the folder as the last cut left it: read with its journal, if any.
        const CutDisk::Files files =
            version.step == 0 ? disk_.initialFiles() : CutDisk::Files{{kStores, *version.bytes}};
        if (added && version.bytes) it->second = readSavedStores(files, scratch_).rows;
        return it->second;
    }

    const CutDisk& disk_;
    fs::path scratch_;
    std::map<std::size_t, std::string> storeRows_;  // by the version's step
};

std::string describe(Loss loss) {
    switch (loss) {
        case Loss::Everything:
            return "everything unsynced lost";
        case Loss::FileData:
            return "names kept, unsynced data lost";
        case Loss::RandomPrefix:
            return "a prefix of each file and folder kept";
    }
    return {};
}

TEST(PowerCutsInPlay, NothingCommittedIsLostOrTorn) {
    const std::uint64_t wanted = fromEnvironment("VIMBLE_POWER_CUTS", 300);
    std::mt19937_64 random(fromEnvironment("VIMBLE_POWER_CUT_SEED", 1));
    RecordingVfs vfs;
    TempFolder scratch;
    Tally tally;
    CutDisk::Files folder;  // the player's folder as the last cut left it
    int reported = 0;

    while (static_cast<std::uint64_t>(tally.cuts) < wanted) {
        if (tally.games % kGamesPerPlayer == 0) folder.clear();
        const bool firstRun = folder.empty();
        RecordedFolder recorded(vfs, folder);
        {
            RecordedGame game(recorded, tally.games, random);
            game.start();
            tally.firstRuns += firstRun;
            const int steps = std::uniform_int_distribution<int>(1, 3)(random);
            for (int step = 0; step < steps; ++step) {
                if (std::bernoulli_distribution(0.6)(random)) {
                    tally.purchases +=
                        game.purchase("cut-" + std::to_string(tally.games) + "-" + std::to_string(step));
                } else {
                    game.away();
                }
            }
            const int n = tally.games;
            game.close({.window = WindowBox{n, 2 * n, 360 + n, 640 + n}, .muted = n % 2 == 1});
            ++tally.closings;
        }

        // The folder the last cut left must read as the game's stores, not be set aside as damaged.
        for (const auto& [path, bytes] : recorded.disk->liveFiles())
            if (path.find(".damaged-") != std::string::npos) {
                ++tally.torn;
                ADD_FAILURE() << "game " << tally.games << " set the folder of the last cut aside as "
                              << path;
            }

        Judge judge(*recorded.disk, scratch.path() / "read");
        const std::size_t end = recorded.disk->steps();
        for (int c = 0; c < kCutsPerGame && static_cast<std::uint64_t>(tally.cuts) < wanted; ++c) {
            // Now and then after the game has closed, the quietest moment of all; else anywhere.
            const std::size_t step = std::bernoulli_distribution(0.15)(random)
                                         ? end
                                         : std::uniform_int_distribution<std::size_t>(0, end)(random);
            const auto loss = static_cast<Loss>(std::uniform_int_distribution<int>(0, 2)(random));
            const CutDisk::Cut cut = recorded.disk->cutAt(step, loss, random, kWatched);
            ++tally.cuts;
            tally.midSave += cut.midSave;
            tally.dropped += cut.dropped > 0;
            tally.tornWrites += cut.tornWrite;
            bool torn = false, lost = false;
            for (const std::string& file : kWatched) {
                auto [verdict, found] = judge.judge(cut, file);
                if (verdict == Judge::Verdict::Ok) continue;
                (verdict == Judge::Verdict::Lost ? lost : torn) = true;
                if (++reported <= 10)
                    ADD_FAILURE() << "game " << tally.games << ", cut after " << step << " of " << end
                                  << " changes (" << describe(loss) << ", " << cut.dropped << " of "
                                  << cut.unsyncedOps << " unsynced lost): " << file << " is "
                                  << (verdict == Judge::Verdict::Lost ? "lost" : "torn") << ", found:\n"
                                  << found;
            }
            tally.torn += torn;
            tally.lost += lost && !torn;
            folder = cut.files;  // the next game starts on the last cut's folder
        }
        ++tally.games;
    }

    std::cout << tally.cuts << " power cuts in " << tally.games << " games (" << tally.firstRuns
              << " first runs, " << tally.purchases << " purchases, " << tally.closings
              << " closings): " << tally.midSave << " landed mid-save, " << tally.dropped
              << " lost unsynced changes, " << tally.tornWrites << " tore a write; " << tally.torn
              << " torn, " << tally.lost << " lost\n";
    EXPECT_EQ(tally.torn, 0);
    EXPECT_EQ(tally.lost, 0);
}

}  // namespace
}  // namespace vimble::test
