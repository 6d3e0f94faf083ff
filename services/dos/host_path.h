// Lexical helpers for host paths ("/a/b/c"): normalising, splitting, joining.
// Pure string work; nothing here touches the file system.
#pragma once

#include <string>
#include <vector>

namespace desk::dos {

// Collapses repeated '/', removes "." components and a trailing '/'.
// ".." is kept as it stands (resolving it lexically would hide escapes).
// "" stays "".
std::string normalize_host_path(const std::string& path);

// The directory part of a normalised path: "/a/b" -> "/a", "/a" -> "/",
// "b" -> ".".
std::string parent_path(const std::string& path);

// The last component: "/a/b" -> "b", "/" -> "".
std::string base_name(const std::string& path);

// dir + "/" + name without doubling the slash.
std::string join_path(const std::string& dir, const std::string& name);

// The non-empty components of a path: "/a//b/" -> {"a", "b"}.
std::vector<std::string> split_path(const std::string& path);

}  // namespace desk::dos
