// An Env held entirely in memory, for tests. Behaves like the POSIX one
// where the suite can tell: parents must exist, rename replaces, an open
// file keeps its data after it is removed, links are never followed.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "services/dos/env.h"

namespace desk::dos {

class MemEnv : public Env {
 public:
  MemEnv();

  IoStatus open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override;
  bool exists(const std::string& path) override;
  bool is_directory(const std::string& path) override;
  IoStatus remove(const std::string& path) override;  // files, links, empty directories
  IoStatus rename(const std::string& from, const std::string& to) override;
  IoStatus make_directory(const std::string& path) override;
  IoStatus list_directory(const std::string& path, std::vector<std::string>* names) override;
  IoStatus sync_directory(const std::string& path) override;  // ok when the directory exists
  bool is_link(const std::string& path) override;
  bool is_symlink(const std::string& path) override;

  // Test helpers.
  // Puts a symbolic link entry at path (parent must exist). The target is
  // recorded only; the memory env never follows a link: opening or listing
  // through one fails with kDenied.
  IoStatus add_link(const std::string& path, const std::string& target);
  // The whole content of a file; "" and false when there is none.
  bool read_all(const std::string& path, std::string* content);
  // Creates or replaces a file with content (parent must exist).
  IoStatus write_all(const std::string& path, const std::string& content);

  struct Data;  // a file's bytes, shared by its open handles

 private:
  enum class Kind { kFile, kDir, kLink };
  struct Entry {
    Kind kind = Kind::kFile;
    std::shared_ptr<Data> data;  // files only
    std::string target;          // links only
  };

  // Checks that the parent of path is a directory reached without links.
  IoStatus check_parent(const std::string& path);
  bool through_link(const std::string& path);  // a proper prefix is a link
  bool has_children(const std::string& dir);

  std::mutex mu_;
  std::map<std::string, Entry> entries_;  // keyed by normalised absolute path
};

}  // namespace desk::dos
