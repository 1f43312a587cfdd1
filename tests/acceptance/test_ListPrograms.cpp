// Programs over lists run by the host, each with light lists on and off, and with the compiled
// code on and off: the same outputs or the same error (catalog, key, parameters) in every mode.
// The compiled code takes none of these programs: it refuses them when they are compiled and
// never starts one to give it up later.
#include "ListProgramRuns.h"

namespace {

class ListPrograms : public ListProgramRuns {
protected:
  // The program P with the given arguments and body, run in the four modes; the JSON answer of
  // the first mode after checking that the others give the same.
  json Run(const std::string& arguments, const std::string& body, std::vector<std::string> extra = {}) {
    return RunInEveryMode(ProgramFile("list", arguments, body), extra, nullptr, [](bool plan) {
      EXPECT_EQ(ZOTJubPlan::Counters().runs, 0);
      EXPECT_EQ(ZOTJubPlan::Counters().bails, 0);
      if (plan) {
        EXPECT_GT(ZOTJubPlan::Counters().refused, 0);   // asked, and refused
      }
    });
  }
};

TEST_F(ListPrograms, BuildChangeAndReadAList) {
  const json answer = Run("n : #Out #Integer, s : #Out #Real, i : #Out #Integer",
                          "let L(List)\nL = List(1, 2, 3)\nL->Append(4)\nn = L->Size()\ns = L->Sum()\ni = L->IndexOf(3, 1)");
  EXPECT_EQ(Output(answer, "n")["number"], 4);
  EXPECT_EQ(Output(answer, "s")["number"], 10.0);
  EXPECT_EQ(Output(answer, "i")["number"], 3);
}

TEST_F(ListPrograms, IndexErrorsNameTheIndexAndTheSize) {
  json answer = Run("", "let L(List)\nL = List(1, 2, 3)\nL->AddItem(7, -1)");
  EXPECT_EQ(Key(answer), "UnableToAddItemToListBecauseOfIndex");
  EXPECT_EQ(Parameters(answer), json::parse(R"(["-1", "3"])"));
  EXPECT_EQ(answer["error"]["line"], 5);
  answer = Run("", "let L(List)\nlet x(Integer)\nL = List(1, 2, 3)\nx = L->GetItem(0)");
  EXPECT_EQ(Key(answer), "UnableToGetItemIndexOutOfRange");
  EXPECT_EQ(Parameters(answer), json::parse(R"(["0", "3"])"));
  EXPECT_EQ(Key(Run("", "let L(List)\nlet x(Integer)\nx = L->GetItem(1)")), "ListEmpty");
  answer = Run("", "let L(List)\nL = List(1, 2)\nL->SwapItems(1, 3)");
  EXPECT_EQ(Key(answer), "UnableToSwap");
  EXPECT_EQ(Parameters(answer), json::parse(R"(["1", "3"])"));
}

TEST_F(ListPrograms, AListIsNotAddedToItself) {
  const json answer = Run("", "let L(List)\nL = List(1, 2)\nL->Append(L)");
  EXPECT_EQ(Key(answer), "SelfAddedListError");
  EXPECT_EQ(answer["error"]["catalog"], "ZOTGoxEvaluationErrors");
}

// What was appended is the list's own: changing the volatile list or Real afterwards leaves it.
TEST_F(ListPrograms, AppendedVolatileValuesAreTheListsOwn) {
  const json answer = Run("n : #Out #Integer, s : #Out #Real, k : #Out #Integer",
                          "let L(List)\nlet M(List)\nlet K(List)\nlet r(Real)\nL = List(5)\nM = List(1, 2)\n"
                          "L->Append(M)\nM->Append(3)\nr = 2.5\nL->Append(r)\nr = 7.0\n"
                          "K = L->GetItem(2)\nn = K->Size()\ns = L->GetItem(3)\nk = L->Size()");
  EXPECT_EQ(Output(answer, "n")["number"], 2);
  EXPECT_EQ(Output(answer, "s")["number"], 2.5);
  EXPECT_EQ(Output(answer, "k")["number"], 3);
}

TEST_F(ListPrograms, RemoveDuplicatesKeepsTheFirstOfEach) {
  const json answer = Run("L : #Out List, n : #Out #Integer", "L = List(1, 2, 1, 1, 3)\nL->RemoveDuplicates()\nn = L->Size()");
  EXPECT_EQ(Output(answer, "L")["text"], "List(1, 2, 3)");
  EXPECT_EQ(Output(answer, "n")["number"], 3);
}

// List () parses (the variable argument may be left out) and raises when it runs.
TEST_F(ListPrograms, AListOfNothingIsRefusedWhenItRuns) {
  const json answer = Run("", "let L(List)\nL = List()");
  EXPECT_EQ(Key(answer), "NoItemToAddToNewList");
  EXPECT_EQ(answer["error"]["kind"], "evaluation");
}

TEST_F(ListPrograms, SumKeepsTheUnitOfTheItems) {
  const json sum = Output(Run("s : #Out Length", "let L(List)\nL = List(1mm, 2mm)\ns = L->Sum()"), "s");
  EXPECT_EQ(sum["text"], "3mm");
  EXPECT_EQ(sum["type"], "Length");
  const json answer = Run("s : #Out #Real", "let L(List)\nL = List(1mm, 2deg)\ns = L->Sum()");
  EXPECT_EQ(Key(answer), "CompareMKS");
  EXPECT_EQ(Parameters(answer)[1], "SumList");
  EXPECT_EQ(answer["error"]["kind"], "evaluation");
}

TEST_F(ListPrograms, IndexOfAnAbsentItemIsZero) {
  const json answer = Run("i : #Out #Integer, j : #Out #Integer",
                          "let L(List)\nL = List(4, 5, 4)\ni = L->IndexOf(6, 1)\nj = L->IndexOf(4, 0)");
  EXPECT_EQ(Output(answer, "i")["number"], 0);
  EXPECT_EQ(Output(answer, "j")["number"], 1);
}

}  // namespace
