// The entry points of the generated main scanner (prefix zotjub_scan_).
#pragma once

class ZOTJubCppParseType;
class ZOTJubParseRun;

int zotjub_scan_lex_init_extra(ZOTJubParseRun* extra, void** scanner);
int zotjub_scan_lex_destroy(void* scanner);
int zotjub_scan_lex(ZOTJubCppParseType* lookahead, void* scanner);
char* zotjub_scan_get_text(void* scanner);
int zotjub_scan_get_lineno(void* scanner);
// A scanner of a finished pass, made ready for run: first line, empty buffer.
void ZOTJubScanReset(void* scanner, ZOTJubParseRun* run);
// One character of a block comment; 0 at the end of the input.
int ZOTJubScanCommentChar(void* scanner);
