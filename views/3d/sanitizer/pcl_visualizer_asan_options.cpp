// AddressSanitizer's defaults for a program that shows clouds through PCL's visualizer: its
// PCLVisualizer::addPolygonMesh takes a block with malloc and frees it with operator delete,
// both inside PCL's own library, and the sanitizer would end the program there. Only that
// check is off; ASAN_OPTIONS still overrides these defaults.
extern "C" const char* __asan_default_options() { return "alloc_dealloc_mismatch=0"; }
