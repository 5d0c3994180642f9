// The trace of a save folder's changes, and the folder a power cut leaves.
#include "tests/powercut/CutDisk.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace vimble::test {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kNotYet = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kSector = 512;
constexpr const char* kJournalSuffix = "-journal";
// A database version whose journal removal has not returned yet.
constexpr std::size_t kJournalGone = kNotYet - 1;

CutDisk::Bytes readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

CutDisk::CutDisk(const fs::path& folder) : folder_(fs::weakly_canonical(folder)) {
    newNode(true);
    // Folders before their contents, so every entry's folder is a node already.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder_)) {
        auto place = folderAndName(entry.path());
        if (!place || !(entry.is_directory() || entry.is_regular_file())) continue;
        const Node node = newNode(entry.is_directory());
        if (entry.is_regular_file()) live_[node].content = readFile(entry.path());
        live_[place->first].entries[place->second] = node;
    }
    initial_ = live_;
}

CutDisk::Node CutDisk::newNode(bool isFolder) {
    isFolder_.push_back(isFolder);
    live_.push_back(NodeState{.isFolder = isFolder});
    return static_cast<Node>(live_.size() - 1);
}

std::optional<std::string> CutDisk::relative(const fs::path& path) const {
    const fs::path rel = path.lexically_normal().lexically_relative(folder_);
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return rel == "." ? std::string() : rel.generic_string();
}

std::optional<CutDisk::Node> CutDisk::find(const Tree& tree, const std::string& relativePath) {
    Node node = 0;
    for (const fs::path& part : fs::path(relativePath)) {
        auto it = tree[node].entries.find(part.string());
        if (it == tree[node].entries.end()) return std::nullopt;
        node = it->second;
    }
    return node;
}

std::optional<CutDisk::Node> CutDisk::nodeAt(const fs::path& path) const {
    const std::optional<std::string> rel = relative(path);
    if (!rel) return std::nullopt;
    return find(live_, *rel);
}

std::optional<std::pair<CutDisk::Node, std::string>> CutDisk::folderAndName(const fs::path& path) const {
    const std::optional<std::string> rel = relative(path);
    if (!rel || rel->empty()) return std::nullopt;
    const fs::path relPath(*rel);
    const std::optional<Node> folder = find(live_, relPath.parent_path().generic_string());
    if (!folder || !live_[*folder].isFolder) return std::nullopt;
    return std::pair{*folder, relPath.filename().string()};
}

std::string CutDisk::pathOf(Node node) const {
    // The trees are a handful of entries: a search from the top is quick enough.
    std::vector<std::pair<Node, std::string>> todo{{0, ""}};
    while (!todo.empty()) {
        auto [at, path] = todo.back();
        todo.pop_back();
        if (at == node) return path;
        for (const auto& [name, child] : live_[at].entries) todo.emplace_back(child, joined(path, name));
    }
    return {};
}

std::optional<CutDisk::Node> CutDisk::opened(const fs::path& path, bool created, bool truncated) {
    if (!created) {
        const std::optional<Node> node = nodeAt(path);
        if (node && truncated && !live_[*node].isFolder) record({.kind = Kind::Truncate, .node = *node});
        return node;
    }
    const auto place = folderAndName(path);
    if (!place) return std::nullopt;
    const Node node = newNode(false);
    record({.kind = Kind::Link, .node = node, .folder = place->first, .name = place->second});
    return node;
}

void CutDisk::madeFolder(const fs::path& path) {
    const auto place = folderAndName(path);
    if (!place) return;
    const Node node = newNode(true);
    record({.kind = Kind::Link, .node = node, .folder = place->first, .name = place->second});
}

void CutDisk::wrote(Node file, std::int64_t offset, const Bytes& bytes) {
    record({.kind = Kind::Write, .node = file, .offset = offset, .bytes = bytes});
}

void CutDisk::truncated(Node file, std::int64_t size) {
    record({.kind = Kind::Truncate, .node = file, .offset = size});
}

void CutDisk::synced(Node node) {
    record({.kind = Kind::Sync, .node = node});
}

void CutDisk::syncedFolderOf(const fs::path& path) {
    if (const std::optional<Node> folder = nodeAt(path.parent_path())) synced(*folder);
}

void CutDisk::renamed(const fs::path& from, const fs::path& to) {
    const auto source = folderAndName(from);
    const auto target = folderAndName(to);
    if (!source || !target) return;
    // The game renames within one folder only; a move between folders would be two entries to order.
    if (source->first != target->first) throw std::logic_error("a rename between folders: " + from.string());
    record({.kind = Kind::Rename, .folder = source->first, .name = source->second, .to = target->second});
}

void CutDisk::removed(const fs::path& path, bool syncFolder) {
    const auto place = folderAndName(path);
    if (!place) return;
    record({.kind = Kind::Unlink, .folder = place->first, .name = place->second});
    if (syncFolder) synced(place->first);
    for (auto& [file, versions] : versions_)
        if (!versions.empty() && versions.back().committedAt == kJournalGone)
            versions.back().committedAt = steps();
}

void CutDisk::acknowledge() {
    for (auto& [path, versions] : versions_)
        for (Version& version : versions)
            if (version.committedAt == kNotYet) version.committedAt = trace_.size();
}

void CutDisk::record(Change change) {
    apply(live_, change);
    trace_.push_back(std::move(change));
    noteVersions(trace_.back());
}

void CutDisk::noteVersions(const Change& change) {
    const std::size_t step = trace_.size();
    if (change.kind == Kind::Rename) {
        const Node node = live_[change.folder].entries.at(change.to);
        versions_[joined(pathOf(change.folder), change.to)].push_back(
            {.step = step, .committedAt = kNotYet, .bytes = live_[node].content});
    }
    const std::string_view suffix = kJournalSuffix;
    if (change.kind == Kind::Unlink && change.name.size() > suffix.size() && change.name.ends_with(suffix)) {
        const std::string database = change.name.substr(0, change.name.size() - suffix.size());
        auto it = live_[change.folder].entries.find(database);
        if (it != live_[change.folder].entries.end())
            versions_[joined(pathOf(change.folder), database)].push_back(
                {.step = step, .committedAt = kJournalGone, .bytes = live_[it->second].content});
    }
}

void CutDisk::applyWrite(Bytes& content, std::int64_t offset, std::string_view bytes) {
    const auto at = static_cast<std::size_t>(offset);
    if (content.size() < at + bytes.size()) content.resize(at + bytes.size(), '\0');
    content.replace(at, bytes.size(), bytes);
}

void CutDisk::apply(Tree& tree, const Change& change) {
    switch (change.kind) {
        case Kind::Write:
            applyWrite(tree[change.node].content, change.offset, change.bytes);
            break;
        case Kind::Truncate:
            tree[change.node].content.resize(static_cast<std::size_t>(change.offset), '\0');
            break;
        case Kind::Sync:
            break;
        case Kind::Link:
            tree[change.folder].entries[change.name] = change.node;
            break;
        case Kind::Unlink:
            tree[change.folder].entries.erase(change.name);
            break;
        case Kind::Rename: {
            auto& entries = tree[change.folder].entries;
            auto it = entries.find(change.name);
            if (it == entries.end()) break;
            const Node node = it->second;
            entries.erase(it);
            entries[change.to] = node;
            break;
        }
    }
}

CutDisk::Files CutDisk::filesOf(const Tree& tree) {
    Files files;
    std::vector<std::pair<Node, std::string>> todo{{0, ""}};
    while (!todo.empty()) {
        auto [at, path] = todo.back();
        todo.pop_back();
        for (const auto& [name, child] : tree[at].entries) {
            if (tree[child].isFolder)
                todo.emplace_back(child, joined(path, name));
            else
                files[joined(path, name)] = tree[child].content;
        }
    }
    return files;
}

CutDisk::Files CutDisk::liveFiles() const {
    return filesOf(live_);
}

std::vector<CutDisk::Version> CutDisk::versionsOf(const std::string& relativePath) const {
    std::vector<Version> versions{{.step = 0, .committedAt = 0}};
    if (const std::optional<Node> node = find(initial_, relativePath); node && !initial_[*node].isFolder)
        versions.front().bytes = initial_[*node].content;
    if (auto it = versions_.find(relativePath); it != versions_.end())
        versions.insert(versions.end(), it->second.begin(), it->second.end());
    return versions;
}

CutDisk::Cut CutDisk::cutAt(std::size_t step, Loss loss, std::mt19937_64& random,
                            const std::vector<std::string>& watched) const {
    Tree durable = initial_;
    Tree live = initial_;
    for (std::size_t node = durable.size(); node < isFolder_.size(); ++node) {
        durable.push_back(NodeState{.isFolder = isFolder_[node]});
        live.push_back(NodeState{.isFolder = isFolder_[node]});
    }
    // What only the page cache holds: a file's writes under the file, entries under their folder.
    std::map<Node, std::vector<const Change*>> unsynced;
    for (std::size_t i = 0; i < step && i < trace_.size(); ++i) {
        const Change& change = trace_[i];
        apply(live, change);
        switch (change.kind) {
            case Kind::Write:
            case Kind::Truncate:
                unsynced[change.node].push_back(&change);
                break;
            case Kind::Link:
            case Kind::Unlink:
            case Kind::Rename:
                unsynced[change.folder].push_back(&change);
                break;
            case Kind::Sync:
                for (const Change* waiting : unsynced[change.node]) apply(durable, *waiting);
                unsynced.erase(change.node);
                break;
        }
    }

    Cut cut{.step = step};
    for (const auto& [node, changes] : unsynced) {
        const std::size_t count = changes.size();
        std::size_t kept = 0;
        if (loss == Loss::FileData && durable[node].isFolder) kept = count;
        if (loss == Loss::RandomPrefix) kept = std::uniform_int_distribution<std::size_t>(0, count)(random);
        for (std::size_t i = 0; i < kept; ++i) apply(durable, *changes[i]);
        cut.unsyncedOps += static_cast<int>(count);
        cut.dropped += static_cast<int>(count - kept);
        // The write the power went out in may have reached some of its sectors.
        if (kept < count && loss == Loss::RandomPrefix && changes[kept]->kind == Kind::Write &&
            changes[kept]->bytes.size() > kSector && std::bernoulli_distribution(0.5)(random)) {
            const std::size_t sectors = (changes[kept]->bytes.size() - 1) / kSector;
            const std::size_t landed = std::uniform_int_distribution<std::size_t>(1, sectors)(random);
            applyWrite(durable[node].content, changes[kept]->offset,
                       std::string_view(changes[kept]->bytes).substr(0, landed * kSector));
            cut.tornWrite = true;
        }
    }
    cut.files = filesOf(durable);
    // A journal or a temporary file that was not there at the start: a save was under way.
    auto unwatched = [&](const Tree& tree) {
        Files files = filesOf(tree);
        std::erase_if(files, [&](const auto& file) {
            return std::find(watched.begin(), watched.end(), file.first) != watched.end();
        });
        return files;
    };
    cut.midSave = unwatched(live) != unwatched(initial_);
    return cut;
}

void CutDisk::materialise(const Files& files, const fs::path& into) {
    for (const auto& [path, bytes] : files) {
        const fs::path file = into / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
}

}  // namespace vimble::test
