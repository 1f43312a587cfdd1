// ZOTWibDebugTreeServices, the live debug context: the one context of the process, made as a
// client or as the server by the debugger's late type, handed to the tree and to DebuggerBreak,
// dropped; the stop request that ends a running program; the memory figure of the tree.
#include "ZOTWibDebugTreeServices.h"

#include "ZOTFillDictionary.h"
#include "ZOTJubEvalContext.h"
#include "ZOTProcessMemory.h"
#include "ZOTJubRegistration.h"

HRESULT ZOTWibDebugTreeServices::CreateDebugContextClient(ZOTIWibDebugContext_var& context,
                                                          const ZOTUnicodeString& peer) {
  return createDebugContext(context, 0, peer, 1);
}

HRESULT ZOTWibDebugTreeServices::CreateDebugContextServer(ZOTIWibDebugContext_var& context, unsigned char flag) {
  return createDebugContext(context, 1, ZOTUnicodeString(), flag);
}

HRESULT ZOTWibDebugTreeServices::createDebugContext(ZOTIWibDebugContext_var& context, unsigned char server,
                                                    const ZOTUnicodeString& peer, unsigned char flag) {
  ZOTJubRegisterLibrary();
  ZOTIWibDebugContext_var& held = DebugContextSlot();
  if (held) {
    // A second create never makes a second context: the one held is handed out.
    if (held->IsFinished()) held->Initialize(server, peer, flag);
    context = held;
    return S_OK;
  }
  ZOTBaseUnknown_var carrier = ZOTBaseUnknown_var::Adopt(new ZOTObject("ZOTWibDebugContextLateType"));
  ZOTIWibDebugContext_var made(carrier);
  if (!made) return E_FAIL;
  context = made;
  held = made;
  held->Initialize(server, peer, flag);
  return S_OK;
}

HRESULT ZOTWibDebugTreeServices::GetDebugContext(ZOTIWibDebugContext_var& context) {
  const ZOTIWibDebugContext_var& held = DebugContextSlot();
  if (!held || held->IsFinished()) return E_FAIL;
  context = held;
  return S_OK;
}

void ZOTWibDebugTreeServices::DestroyDebugContext() {
  ZOTIWibDebugContext_var& held = DebugContextSlot();
  if (!held) return;
  held->Shutdown();
  held = nullptr;
}

int ZOTWibDebugTreeServices::StopEvaluationIfRequested(const ZOTJubEvalContext* context) {
  const ZOTIWibDebugContext_var& held = DebugContextSlot();
  if (!held || !held->IsStopRequested() || !context) return 0;
  context->CallExit();
  return 1;
}

std::uint64_t ZOTWibDebugTreeServices::GetMyMemoryFootprint() { return ZOTGetProcessPrivateBytes() >> 10; }
