// ZOTWibRecServices: the record-and-replay state of the host, as the engine reads it.
//
// A record context exists while the record version is above 0 (0 at load: no record context).
// The host (and tests) set the version and the recording and replaying switches; the engine's
// evaluation errors read them and set the version to 18.
#pragma once

class ZOTWibRecServices {
public:
  static int GetRecordVersion() { return State().version; }
  static void SetRecordVersion(int version) { State().version = version; }
  static bool IsRecordContext() { return State().version > 0; }
  static bool IsRecording() { return State().recording; }
  static void SetRecording(bool recording) { State().recording = recording; }
  static bool IsReplaying() { return State().replaying; }
  static void SetReplaying(bool replaying) { State().replaying = replaying; }
  // Tests only: no record context, nothing recorded or replayed.
  static void ResetForTests() { State() = RecState(); }

private:
  struct RecState {
    int version = 0;
    bool recording = false;
    bool replaying = false;
  };
  static RecState& State() {
    static RecState state;
    return state;
  }
};
