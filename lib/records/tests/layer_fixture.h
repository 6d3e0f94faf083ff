// The set-up the record layer's tests share: a record layer over a real
// record-file service on an in-memory disk whose drive C: is /data, for
// company 01 with the standard money form.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "lib/chain/context/chain_context.h"
#include "lib/records/number_fields.h"
#include "lib/records/record_layer.h"
#include "services/dos/drives.h"
#include "services/dos/mem_env.h"
#include "services/recfile/recfile.h"

namespace desk::records::testing {

class LayerFixture : public ::testing::Test {
 protected:
  LayerFixture() : drives_(env_, "/data"), rf_(env_, resolver()), layer_(ctx_, rf_) {
    env_.make_directory("/data");
    ctx_.company_code = "01";
    set_standard_money_form(ctx_);
    layer_.initialise();
  }

  // DOS names on the drives, as the suite resolves them (another service
  // over the same disk takes one too).
  recfile::NameResolver resolver() {
    return [this](const std::string& name) {
      dos::DosPath p;
      return drives_.resolve(name, &p).ok() ? p.host : std::string();
    };
  }

  dos::MemEnv env_;
  dos::Drives drives_;
  recfile::RecordFileService rf_;
  chain::ChainContext ctx_;
  RecordLayer layer_;
};

}  // namespace desk::records::testing
