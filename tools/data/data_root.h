// The data root of the tools: DOS names under it turned into host paths,
// for the record-file service and for existence checks.
#pragma once

#include <memory>
#include <string>

#include "services/dos/env.h"
#include "services/recfile/recfile.h"

namespace desk::tools {

class DataRoot {
 public:
  virtual ~DataRoot() = default;
  virtual dos::Env& env() = 0;
  // The host path of a DOS name; "" when the name is invalid or leaves the root.
  virtual std::string host_path(const std::string& dos_name) = 0;
  recfile::NameResolver resolver() {
    return [this](const std::string& name) { return host_path(name); };
  }
};

// The data root `dir` on `env`, made (with its parents) when missing and
// `create` is set. nullptr with *error set when it cannot be used.
std::unique_ptr<DataRoot> open_data_root(dos::Env& env, const std::string& dir, std::string* error,
                                         bool create = true);

}  // namespace desk::tools
