/* Linked against an import library of the SDK with nothing else (no C
 * runtime): ends with 42 when both calls reached vornix.dll. */
int EngineRunning(void);
const char* GetErrorText(void);

int probe(void) { return EngineRunning() == 0 && GetErrorText() != 0 ? 42 : 1; }

#ifdef _MSC_VER
int mainCRTStartup(void) { return probe(); }
#else
int main(void) { return probe(); }
#endif
