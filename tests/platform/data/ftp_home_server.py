"""An FTP server on 127.0.0.1 whose login lands below the root, in /home/kanshiro, as many
servers put their users. Usage: /usr/bin/python3 ftp_home_server.py ROOT USER PASSWORD; prints
the port it listens on."""

import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class HomeHandler(FTPHandler):
    def on_login(self, username):
        self.fs.cwd = "/home/kanshiro"


def main():
    root, user, password = sys.argv[1:4]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elrw")
    HomeHandler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), HomeHandler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
