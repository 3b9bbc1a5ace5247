/* An empty function in a shared library of its own: what any call from a
 * client into a shared library costs, the floor under bench_calls' rows. */
__attribute__((visibility("default"))) void vxbench_empty_call(void* handle, float x, float y, float z) {
    (void)handle;
    (void)x;
    (void)y;
    (void)z;
    __asm__ volatile("" ::: "memory");
}
