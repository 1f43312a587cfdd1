// ZOTBRUtilities: names the host gives to the attributes of the rule context that business
// rules read and write.
#pragma once

struct ZOTBRUtilities {
  // Who runs the rule and in which security context ("Role.Organization.Project") and its parts.
  static constexpr const char* BRID_INFRABL_UserID = "UserID";
  static constexpr const char* BRID_INFRABL_SecurityContext = "SecurityContext";
  static constexpr const char* BRID_INFRABL_Role = "Role";
  static constexpr const char* BRID_INFRABL_Organization = "Organization";
  static constexpr const char* BRID_INFRABL_Project = "Project";
  // The message a validation rule leaves for the user.
  static constexpr const char* BRID_INFRABL_Message = "Message";
  // The severity of that message (an integer).
  static constexpr const char* BRID_INFRABL_Severity = "Severity";
  // The same message as a catalog key with its arguments.
  static constexpr const char* BRID_INFRABL_NLSMessage = "NLSMessage";
  // Whether the session works offline, and whether the former typing is in use.
  static constexpr const char* BRID_INFRABL_IsSessionOffline = "IsSessionOffline";
  static constexpr const char* BRID_INFRABL_FormerTyping = "FormerTyping";
  // The openings of the rules that compute an attribute served by the computed-attribute
  // provider and that take a value written to it; the name of the attribute asked for, the
  // value written, and the attribute the computation leaves its value in.
  static constexpr const char* BRID_INFRAComputedAttribute = "ComputedAttribute";
  static constexpr const char* BRID_INFRAComputedAttributeWrite = "ComputedAttributeWrite";
  static constexpr const char* BRID_INFRAComputedAttribute_Input_AttributeName = "AttributeName";
  static constexpr const char* BRID_INFRAComputedAttribute_Input_InputValue = "InputValue";
  static constexpr const char* BRID_INFRAComputedAttribute_Output_ComputedValue = "ComputedValue";
};
