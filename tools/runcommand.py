"""Running a command from the tools, its output shown only when it fails."""
import subprocess
import sys


def run(command, tool, cwd=None, env=None):
    """Runs a command; on failure shows its output and ends the tool (named for
    the message). Gives the command's standard output."""
    result = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stdout + result.stderr)
        sys.exit(f"{tool}: {' '.join(command)} ended with status {result.returncode}")
    return result.stdout
