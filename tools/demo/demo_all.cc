// Every module's demo data, in the order the demo command runs them. Each
// module adds its step here, one line each.
#include "tools/demo/ap_demo.h"
#include "tools/demo/ar_demo.h"
#include "tools/demo/arauto_demo.h"
#include "tools/demo/company_demo.h"
#include "tools/demo/demo_context.h"
#include "tools/demo/fa_demo.h"
#include "tools/demo/gl_demo.h"
#include "tools/demo/pr_demo.h"
#include "tools/demo/si_demo.h"

namespace desk::demo {

const std::vector<DemoStep>& all_demo_steps() {
  static const std::vector<DemoStep> steps = {
      {"company", company_demo},
      {"ar", ar_demo},
      {"si", si_demo},  // after the receivables step: uses its customers
      {"arauto", arauto_demo},  // after the receivables step: uses its customers
      {"gl", gl_demo},
      {"fa", fa_demo},
      {"pr", pr_demo},
      {"ap", ap_demo},
  };
  return steps;
}

}  // namespace desk::demo
