// What a save folder's disk holds across a power cut: every write the game made, kept apart until a
// sync puts it on the disk, and the folder as a cut at any moment would leave it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vimble::test {

// The recording layers (the SQLite file system and the game's file calls) tell it every change
// they made to the real files under the folder, after it succeeded. It keeps the trace of them
// and the content each file has now; `cutAt` plays the trace back as a disk would have kept it.
//
// Until a sync, a file's writes and a folder's entries (a file made, renamed or removed) are the
// page cache's only: a cut drops them, or keeps a prefix of them. Each file and each folder keeps
// its own prefix, so nothing is ordered between them that a sync did not order: a rename may
// land without the data it names, a file's data without its name in the folder. The last write
// kept may be torn at a 512-byte sector. A rename is whole or not at all.
class CutDisk {
public:
    using Node = int;  // a file or a folder, as an inode: it keeps its identity across renames
    using Bytes = std::string;

    // Everything already in `folder` counts as on the disk.
    explicit CutDisk(const std::filesystem::path& folder);

    const std::filesystem::path& folder() const { return folder_; }
    // The node at a path, or none when the path is outside the folder or unknown.
    std::optional<Node> nodeAt(const std::filesystem::path& path) const;
    // A path was opened: the node, made when `created` (a new empty file); emptied when `truncated`.
    std::optional<Node> opened(const std::filesystem::path& path, bool created, bool truncated);
    void madeFolder(const std::filesystem::path& path);
    void wrote(Node file, std::int64_t offset, const Bytes& bytes);
    void truncated(Node file, std::int64_t size);
    // fsync of a file puts its data on the disk; of a folder, its entries.
    void synced(Node node);
    void syncedFolderOf(const std::filesystem::path& path);
    void renamed(const std::filesystem::path& from, const std::filesystem::path& to);
    // A removal; with syncFolder, the folder synced in the same call. The journal of a database
    // going is the database's commit, answered for when the call returns.
    void removed(const std::filesystem::path& path, bool syncFolder = false);

    // The game has answered for what it saved so far: a file renamed into place since the last
    // answer now counts as committed. A database counts as committed as soon as its journal is
    // removed (its save returns then).
    void acknowledge();
    std::size_t steps() const { return trace_.size(); }

    // What a folder's files hold: relative path to content; folders are not listed.
    using Files = std::map<std::string, Bytes>;
    Files liveFiles() const;
    // The folder's files before the trace, a journal of a save cut short included.
    Files initialFiles() const { return filesOf(initial_); }

    // One version of a file the game wrote, and from which step on it is committed.
    struct Version {
        std::size_t step = 0;         // it exists after this many steps of the trace
        std::size_t committedAt = 0;  // the game has answered for it after this many steps
        std::optional<Bytes> bytes;   // none: the file is absent
    };
    // Every version of `relativePath` the trace produced, the folder's own first.
    std::vector<Version> versionsOf(const std::string& relativePath) const;

    // How a cut treated the writes that were not synced.
    struct Cut {
        std::size_t step = 0;
        Files files;
        int unsyncedOps = 0;  // changes not synced at the cut
        int dropped = 0;      // of them, those the disk lost
        bool tornWrite = false;
        bool midSave = false;  // a save was under way: a journal or a temporary file was there
    };
    enum class Loss {
        Everything,   // every change not synced is lost
        FileData,     // folders keep every entry, files lose every unsynced write: a name without its data
        RandomPrefix  // each file and folder keeps a random prefix of its own, the next write maybe torn
    };
    // The folder after a cut once `step` changes were made; `watched` are the files that are there
    // when no save is under way.
    Cut cutAt(std::size_t step, Loss loss, std::mt19937_64& random,
              const std::vector<std::string>& watched) const;
    // Writes a cut's files into an empty folder.
    static void materialise(const Files& files, const std::filesystem::path& into);

private:
    enum class Kind { Write, Truncate, Sync, Link, Unlink, Rename };
    struct Change {
        Kind kind;
        Node node = 0;  // the file written or synced, the folder of an entry, the node linked
        Node folder = 0;
        std::int64_t offset = 0;  // where a write goes, or a truncation's size
        Bytes bytes;              // a write's bytes
        std::string name, to;     // entry names
    };
    struct NodeState {
        bool isFolder = false;
        Bytes content;
        std::map<std::string, Node> entries;
    };
    using Tree = std::vector<NodeState>;

    std::optional<std::pair<Node, std::string>> folderAndName(const std::filesystem::path& path) const;
    std::optional<std::string> relative(const std::filesystem::path& path) const;
    void record(Change change);
    static void apply(Tree& tree, const Change& change);
    static void applyWrite(Bytes& content, std::int64_t offset, std::string_view bytes);
    static Files filesOf(const Tree& tree);
    static std::optional<Node> find(const Tree& tree, const std::string& relativePath);
    std::string pathOf(Node node) const;
    Node newNode(bool isFolder);
    void noteVersions(const Change& change);

    std::filesystem::path folder_;
    std::vector<bool> isFolder_;  // of every node the trace ever made
    Tree initial_;
    Tree live_;
    std::vector<Change> trace_;
    // Versions by relative path, made by a rename onto the path or by a journal beside it going.
    std::map<std::string, std::vector<Version>> versions_;
};

}  // namespace vimble::test
