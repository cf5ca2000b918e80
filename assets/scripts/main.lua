-- Entry script of the sample main game, run once from the base package when the login hands
-- over. The sample main game grows here; this seed only shows that the hand-over happened.
SampleMainGame = SampleMainGame or {}
SampleMainGame.entryRuns = (SampleMainGame.entryRuns or 0) + 1
print("sample main game: entry script loaded from the base package")
