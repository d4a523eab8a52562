// While true, this test program's extended-attribute calls fail with
// ENOTSUP, as on a file system that keeps none.
#pragma once

extern bool xattrUnsupported;
