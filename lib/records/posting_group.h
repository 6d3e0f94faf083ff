// A posting group: the changes a program makes to its files for one
// posting (an invoice, a transaction), kept all together or not at all.
// The group begins when the object is made and is rolled back when the
// object goes out of scope uncommitted, so a return, an exception, the end
// of the program or the error trap can never leave a group open.
//
//   {
//     PostingGroup group(records(), {&customers, &transactions});
//     customer = customers.read_at(rn);   // re-read inside the group
//     ...
//     group.commit();                     // all of it, durably
//   }                                     // not committed: rolled back
#pragma once

#include <initializer_list>
#include <vector>

namespace desk::records {

class FileHandle;
class RecordLayer;

class PostingGroup {
 public:
  // Begins a group of the record-file service over the open files; the
  // handles name the files the posting changes (the engine groups every
  // open file; the list says which ones this posting means to touch).
  PostingGroup(RecordLayer& layer, std::initializer_list<FileHandle*> files = {});
  // Rolls back unless committed; never throws.
  ~PostingGroup();
  PostingGroup(const PostingGroup&) = delete;
  PostingGroup& operator=(const PostingGroup&) = delete;

  // Makes every change of the group durable at once. A failed commit
  // leaves none of them and throws RecordStatusError (the error trap).
  void commit();
  // Drops every change of the group now (the destructor then does nothing).
  void rollback();

  bool open() const { return open_; }
  const std::vector<FileHandle*>& files() const { return files_; }

 private:
  RecordLayer& layer_;
  std::vector<FileHandle*> files_;
  bool open_ = false;
};

}  // namespace desk::records
