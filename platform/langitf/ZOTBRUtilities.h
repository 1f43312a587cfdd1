// ZOTBRUtilities: names the host gives to the attributes of the rule context that business
// rules read and write.
#pragma once

struct ZOTBRUtilities {
  // The message a validation rule leaves for the user.
  static constexpr const char* BRID_INFRABL_Message = "Message";
  // The severity of that message (an integer).
  static constexpr const char* BRID_INFRABL_Severity = "Severity";
};
