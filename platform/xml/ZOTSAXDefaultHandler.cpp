// The descriptor of the default SAX handler.
#include "ZOTSAXDefaultHandler.h"

ZOT_DEFINE_CLASS(ZOTSAXDefaultHandler, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTXmlBase")
