// A whole store file: whatever bytes stand in stores.sqlite, the game's open never fails; a file
// it cannot use is kept aside unchanged; once the stores are on disk a save works and reads back;
// and the read-only view of the same bytes never fails and never changes them.
#include "runtime/storage/StoreDatabase.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

namespace fs = std::filesystem;
using vimble::StoreDatabase;

void quiet(const std::string&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vimble::test::TempFolder work(vimble::fuzz::workBase());
    const fs::path dir = work.path() / "data";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / StoreDatabase::kFileName;
    const std::string_view bytes = vimble::fuzz::asText(data, size);
    vimble::fuzz::writeFile(file, bytes);

    {
        const auto view = StoreDatabase::readOnly(dir, quiet);
        for (const std::string& name : view->storeNames()) view->store(name).keys();
    }
    vimble::fuzz::expect(vimble::fuzz::readFile(file) == bytes,
                         "the read-only view leaves the file as it is");

    std::string reports;
    auto game = StoreDatabase::open(dir, [&](const std::string& line) { reports += line + "\n"; });
    auto keptUnchanged = [&] {
        return !game->movedAsideTo() || vimble::fuzz::readFile(*game->movedAsideTo()) == bytes;
    };
    vimble::fuzz::expect(keptUnchanged(), "a file set aside at open is kept unchanged", reports);
    if (game->openState() == StoreDatabase::OpenState::MemoryOnly) return 0;
    vimble::LocalStore& player = game->store("FREEBAR_VALUES");
    for (const std::string& key : player.keys()) player.get(key);
    player.setInt("SO_HARD_CURRENCY", 1310);
    const vimble::StorageResult saved = player.flush();
    vimble::fuzz::expect(saved.ok(), "a save to stores on disk works", saved.error());
    vimble::fuzz::expect(keptUnchanged(), "a file set aside at a save is kept unchanged", reports);
    game.reset();

    auto again = StoreDatabase::open(dir, quiet);
    vimble::fuzz::expect(again->openState() == StoreDatabase::OpenState::Opened, "the saved file opens",
                         reports);
    vimble::fuzz::expect(again->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY") == 1310,
                         "the saved value reads back");
    return 0;
}
