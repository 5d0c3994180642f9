// Player data: saving one store of ten keys (one transaction, synced to disk) and opening the
// store file with six stores in it (integrity check included).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "runtime/storage/StoreDatabase.hpp"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed at the end.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "vimble-storage-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void fillTenKeys(vimble::LocalStore& store, std::int32_t n) {
    store.clear();
    store.setText("SO_User_ID", "3f2a6c1e-0d4b-4e8a-9c71-5b2d8e6f0a13");
    store.setInt("SO_HARD_CURRENCY", n);
    store.setInt("SO_SOFT_CURRENCY", 1250 + n);
    store.setInt("SO_TICKET_CURRENCY", 5);
    store.setBool("SO_RATEBOX_STATUS", n % 2 == 0);
    store.setBool("SO_PERSONALIZED_ADS", false);
    store.setDate("END_SESSION_DATE", 1700000000000 + n);
    store.setDate("START_SESSION_DATE", 1700000000000);
    store.setReal("ratio", n * 0.5);
    store.setJson("Array_IAP_data",
                  nlohmann::json::array({{{"_ID_icon", "id_iap_hc_value1"}, {"_Price", "buy"}}}));
}

void BM_SaveStoreOfTenKeys(benchmark::State& state) {
    BenchFolder folder;
    auto db = vimble::StoreDatabase::open(folder.path());
    vimble::LocalStore& store = db->store("FREEBAR_VALUES");
    std::int32_t n = 0;
    for (auto _ : state) {
        fillTenKeys(store, ++n);
        if (!store.flush()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveStoreOfTenKeys)->Unit(benchmark::kMicrosecond);

void BM_OpenStoreFile(benchmark::State& state) {
    BenchFolder folder;
    {
        auto db = vimble::StoreDatabase::open(folder.path());
        for (const char* name : {"FREEBAR_VALUES", "TutoStep", "SO_STATS", "SO_CORE_DATES",
                                 "SO_FIRST_LAUNCH_DATE", "ARRAY_IAP_DICTIONNARY"}) {
            fillTenKeys(db->store(name), 7);
            if (!db->store(name).flush()) state.SkipWithError("save failed");
        }
    }
    for (auto _ : state) {
        auto db = vimble::StoreDatabase::open(folder.path());
        benchmark::DoNotOptimize(db->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"));
    }
}
BENCHMARK(BM_OpenStoreFile)->Unit(benchmark::kMicrosecond);

}  // namespace
