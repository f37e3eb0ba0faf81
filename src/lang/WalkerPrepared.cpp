// The walker's road through prepared statements: control statements, procedure calls, the FOR
// preset and the expressions of a statement, each doing exactly what Walker.cpp does from the
// text, in the same order, with the same script errors.
#include "lang/Walker.h"

float ScriptWalker::Shortcut::Evaluate(ScriptEvaluator& evaluator, std::string_view expression) {
  const ExpressionScope scope = Walker.Scope();
  if (Walker.Current) {
    if (const PreparedExpression* prepared =
            Walker.Current->ExpressionAt(expression, Walker.CurrentText, Walker.CurrentUnchanged()))
      return prepared->Evaluate(evaluator, scope);
  }
  return Walker.Procedures.Loose().Evaluate(evaluator, expression, scope);
}

float ScriptWalker::EvaluateNewPart(PreparedStatement& statement, PreparedStatement::ExpressionPart& part) {
  part.Expression = statement.ExpressionAt(part.Text, statement.Text().data(), true);
  // An empty part that is no view into the text ("FOR(I)" has no start) is read as text.
  if (!part.Expression) return Evaluate(part.Text);
  return part.Expression->Evaluate(Evaluator, Scope());
}

void ScriptWalker::PresetLoopPrepared(PreparedStatement& statement) {
  PreparedStatement::Parts& parts = statement.Control();
  TSecondSingle* variable = parts.LoopVariable.Find(VisibleVariables());
  if (!variable) return;  // a FOR that runs reports the missing variable itself
  variable->Value = EvaluatePart(statement, parts.Start);
}

int ScriptWalker::ExecutePreparedControl(Control control, PreparedStatement& statement) {
  PreparedStatement::Parts& parts = statement.Control();
  switch (control) {
    case Control::Goto:
      return Jump(parts.Group2);
    case Control::If:
      return ExecuteIf(statement);
    case Control::For: {
      TSecondSingle* variable = parts.LoopVariable.Find(VisibleVariables());
      if (!variable) throw ScriptError("FOR variable does not exist");
      if (EvaluatePart(statement, parts.Bound) > variable->Value) {
        variable->Value += 1.0f;
        return Jump(parts.First);
      }
      const int after = Jump(parts.After);
      if (after <= CurrentIndex) throw ScriptError("FOR without a balanced block end");
      return after;
    }
    case Control::EndMarker:
      return Jump(parts.Group1);
    case Control::Exit:
      return kLeaveProcedure;
    case Control::Assign: {
      if (!parts.Assigns) return kNotThisCommand;
      TSecondSingle* variable = parts.Target.Find(VisibleVariables());
      if (!variable) {
        return Rules.UnknownAssignmentTarget == UnknownTargetRule::EndsStatement ? kNextStatement
                                                                                 : kNotThisCommand;
      }
      variable->Value = EvaluatePart(statement, parts.Value);
      return kNextStatement;
    }
    case Control::None:
      break;
  }
  return kNotThisCommand;
}

int ScriptWalker::CallPrepared(PreparedStatement& statement) {
  PreparedStatement::Parts& parts = statement.Control();
  if (parts.CallTable != &Procedures || parts.CallRevision != Procedures.Revision()) {
    parts.Callee = Procedures.Find(parts.CallName);
    parts.CallTable = &Procedures;
    parts.CallRevision = Procedures.Revision();
  }
  TSecondStringList2* callee = parts.Callee;
  if (!callee) return kNextStatement;  // "BEGIN;", "END;", ELSE and unknown names do nothing
  if (CallDepth >= CallDepthLimit) throw ScriptError("procedure calls nested too deeply");

  if (parts.HasArguments) {
    TVariableList& locals = *callee->Locals;
    for (std::size_t k = 0; k < parts.Arguments.size() && k < locals.Count(); ++k)
      locals.At(k).Value = EvaluatePart(statement, parts.Arguments[k]);
  }

  return WalkCallee(*callee);
}
