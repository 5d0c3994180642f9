"""A vimble-drive process spoken to one JSON line at a time, shared by the scripts that play the game."""
import json
import subprocess


class DriveProcess:
    """Starts the driver with the given command line; send() answers or raises on an error answer."""

    def __init__(self, argv, error=AssertionError):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.error = error

    def send(self, **command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        if not answer["ok"]:
            raise self.error(f"{command} answered {answer['error']}")
        return answer

    def advance(self, ms):
        return self.send(cmd="advance", ms=ms)

    def tap(self, path):
        return self.send(cmd="tap", path=path)

    def state(self):
        return self.send(cmd="state")
