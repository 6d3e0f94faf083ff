// Opening one keyed file alone in slot 1.
#include "lib/records/single_file.h"

#include "lib/records/layout.h"

namespace desk::records {

// Runs the close, describe, open and keyed-open calls with trap_errors off, so that a failure
// comes back as an outcome, and binds the handle only after both opens succeed.
OpenOutcome open_alone(RecordLayer& layer, FileHandle& handle, const std::string& name,
                       const std::string& title) {
  const bool trap = layer.trap_errors;
  layer.trap_errors = false;
  layer.close_all_files();
  layer.file_slot = 1;
  layer.describe_file(name, title, handle.layout() ? handle.layout()->record_length : 0);
  layer.context().index_numbers[1] = static_cast<int16_t>(handle.index());
  OpenOutcome out = layer.open_files();
  if (out == OpenOutcome::kOpened) {
    layer.file_slot = 1;
    out = layer.open_keyed_file();
  }
  layer.trap_errors = trap;
  if (out != OpenOutcome::kOpened) {
    // close_all_files may set the layer's status itself, so the cause of the failure is carried
    // across it.
    const int status = layer.status;
    layer.close_all_files();
    layer.status = status;
    handle.unbind();
    return out;
  }
  handle.bind(layer, 1);
  return out;
}

}  // namespace desk::records
