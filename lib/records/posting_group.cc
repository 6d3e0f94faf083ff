// Posting groups over the record layer's group routines.
#include "lib/records/posting_group.h"

#include "lib/records/record_layer.h"

namespace desk::records {

PostingGroup::PostingGroup(RecordLayer& layer, std::initializer_list<FileHandle*> files)
    : layer_(layer), files_(files) {
  layer_.begin_group();
  open_ = true;
}

PostingGroup::~PostingGroup() {
  if (!open_) return;
  // Something else (closing every file, the error trap) may have dropped
  // the group already.
  try {
    if (layer_.service().in_group()) {
      const bool trap = layer_.trap_errors;
      layer_.trap_errors = false;
      layer_.rollback_group();
      layer_.trap_errors = trap;
    }
  } catch (...) {
  }
}

void PostingGroup::commit() {
  open_ = false;
  layer_.commit_group();
}

void PostingGroup::rollback() {
  if (!open_) return;
  open_ = false;
  if (layer_.service().in_group()) layer_.rollback_group();
}

}  // namespace desk::records
