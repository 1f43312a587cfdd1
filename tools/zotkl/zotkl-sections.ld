/* Where the host program's code and data are laid out, beside the linker's own layout (INSERT
   keeps the default script and adds to it). A start-up pays for every page it touches first,
   and on a virtual machine a page fault costs as much as thousands of instructions.

   The code that only the start-up runs (the registration of each class family with the object
   modeler, of the library's types, the class descriptors made on first need) is gathered before
   the rest: spread over every file of the library, it had the start-up touch most of the code.

   The casts' memos (one per pair of types, zot_cast::memo in ZOTBaseUnknown.h: its first
   vtable in place, its table of slots made on the heap when a second comes) are gathered after
   the zero-filled data, where those a start-up uses share a page or two. Left where each first
   comes, they are interleaved with every file's small statics (the descriptors' pointers, the
   guards of function-local statics), which were then spread over more pages, each faulted in
   twice (read, then written). */
SECTIONS
{
  .text.zot_startup :
  {
    *(.text._Z*Register*)
    *(.text._ZN*10MetaObjectEv)
    *(.text._Z22fct_RetrieveMetaObject*)
    *(.text._Z22ZOTInterfaceMetaObject*)
  }
}
INSERT BEFORE .text;

SECTIONS
{
  .bss.zot_cast_memo (NOLOAD) : { *(.bss._ZN8zot_cast4memo*) }
}
INSERT AFTER .bss;
