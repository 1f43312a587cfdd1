// The interactive services of the parameters library: a message shown at once and a question,
// both handed to the host's message sink (ZOTIWibMessageSink.h). Without a sink nothing is
// shown and the question answers no.
#pragma once

#include "ZOTUnicodeString.h"

// kind: the host's word for the icon ("Info", "Warning", "Error").
void ZOTShowInformation(const ZOTUnicodeString& text, const ZOTUnicodeString& title, const ZOTUnicodeString& kind);
// ZOTAnswerYes (3) for yes; ZOTAnswerNo, or any other answer of the host, for no.
int ZOTAskQuestion(const ZOTUnicodeString& text, const ZOTUnicodeString& title, const ZOTUnicodeString& kind);
