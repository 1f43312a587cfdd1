// The generation of the process-wide type dictionary: counts the dictionaries made and gone,
// so that a holder that found a value of a predefined type can tell in one load whether that
// type is still the current dictionary's (ZOTJubTypeDictionary::Generation).
#pragma once

inline unsigned& ZOTJubTypeGenerationSlot() {
  static unsigned generation = 0;
  return generation;
}
