/* Where the host program's data is laid out, beside the linker's own layout (INSERT keeps the
   default script and adds to it).

   The casts' memos (one table of 1.5 KB per pair of types, zot_cast::memo in ZOTBaseUnknown.h)
   are gathered after the zero-filled data. Left where each first comes, they are interleaved
   with every file's small statics (the descriptors' pointers, the guards of function-local
   statics), which a start-up then touches one page apart, each page faulted in twice (read,
   then written). Gathered, those statics share a few pages; a memo's page is touched only when
   a cast of its pair is first made. */
SECTIONS
{
  .bss.zot_cast_memo (NOLOAD) : { *(.bss._ZN8zot_cast4memo*) }
}
INSERT AFTER .bss;
