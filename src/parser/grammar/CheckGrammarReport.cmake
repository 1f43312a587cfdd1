# Fails the build when the grammar's automaton changes: states, conflicts settled by precedence,
# and the conflicts left to the default resolution, counted per state and token as yacc counts
# them (the first action of a token is kept; every further action counts as a shift/reduce
# conflict when the kept one is a shift, as a reduce/reduce conflict otherwise).
#
# Bison lists one state more than yacc (the state after the end of input) and counts a token with
# a shift and two reductions as one shift/reduce and one reduce/reduce conflict; yacc counts two
# shift/reduce conflicts there. The expected numbers below are yacc's.
#   cmake -DREPORT=<bison .output> -DSTAMP=<file to touch> -P CheckGrammarReport.cmake
set(expected_rules 419)
set(expected_states 814)
set(expected_precedence 34)
set(expected_sr 64)
set(expected_rr 71)

if(NOT EXISTS "${REPORT}")
  message(FATAL_ERROR "grammar report ${REPORT} is missing")
endif()
# Lines become list items; list separators and brackets in the report are escaped first.
file(READ "${REPORT}" text)
string(REPLACE ";" "<semicolon>" text "${text}")
string(REPLACE "[" "<lb>" text "${text}")
string(REPLACE "]" "<rb>" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(rules 0)
set(states 0)
set(precedence 0)
set(sr 0)
set(rr 0)
set(seen "")
foreach(line IN LISTS lines)
  if(states EQUAL 0 AND line MATCHES "^ +([0-9]+) ")
    # The grammar listing before the states: rule numbers in order (0 is the start rule).
    set(rules "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^State [0-9]+$")
    math(EXPR states "${states} + 1")
    set(seen "")
  elseif(line MATCHES "^    Conflict between rule [0-9]+ and token .* resolved as")
    math(EXPR precedence "${precedence} + 1")
  elseif(line MATCHES "^    ([^ ]+) +(shift, and go to state|reduce using rule|<lb>reduce using rule)")
    set(token "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    if(NOT token STREQUAL "$default")
      string(MD5 key "${token}")
      list(FIND seen "${key}=shift" first_shift)
      list(FIND seen "${key}=reduce" first_reduce)
      if(first_shift GREATER -1)
        math(EXPR sr "${sr} + 1")
      elseif(first_reduce GREATER -1)
        math(EXPR rr "${rr} + 1")
      elseif(kind MATCHES "^shift")
        list(APPEND seen "${key}=shift")
      else()
        list(APPEND seen "${key}=reduce")
      endif()
    endif()
  endif()
endforeach()
# Bison's extra state after the end of input.
math(EXPR states "${states} - 1")

set(summary "${rules} rules, states ${states}, ${precedence} settled by precedence, ${sr} shift/reduce and ${rr} reduce/reduce by default")
if(NOT rules EQUAL expected_rules OR NOT states EQUAL expected_states OR NOT precedence EQUAL expected_precedence
   OR NOT sr EQUAL expected_sr OR NOT rr EQUAL expected_rr)
  message(FATAL_ERROR "The grammar's automaton changed: ${summary}; expected ${expected_rules} rules, states ${expected_states}, "
                      "${expected_precedence} by precedence, ${expected_sr} shift/reduce and ${expected_rr} "
                      "reduce/reduce.")
endif()
message(STATUS "Grammar: ${summary}")
file(TOUCH "${STAMP}")
