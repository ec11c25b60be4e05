"""The demo service's FTP upload target, a pyftpdlib server on 127.0.0.1.

Usage: /usr/bin/python3 ftpserver.py PORT ROOT, with the one account in the environment
(KANSHIRO_FTP_USER, KANSHIRO_FTP_PASSWORD), so that it shows in no process list. The service
hands over the socket already listening on PORT as descriptor 3, and a pipe as descriptor 4 on
which the server says "serving" once it does.

The account is shared by every client, so it may do only what the client does: change into the
company folders below /xml/ and store a layout file, user ID + "_NO2.xml", into a company
folder that already exists (the service makes it at the company's first login). It cannot
read, list, append, rename, delete, make folders, change modes or times, or store anything else.
"""

import os
import re
import socket
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

LAYOUT_FILE = re.compile(r"[^/\\\x00]+_NO2\.xml")
PASSIVE_PORTS = range(30000, 30101)
SERVER_SOCKET_FD = 3
READY_FD = 4


class UploadAuthorizer(DummyAuthorizer):
    """Grants changing into ROOT, ROOT/xml and its company folders, and storing layout files
    into a company folder; refuses every other command."""

    def __init__(self, root):
        super().__init__()
        self.root = os.path.realpath(root)
        self.xml = os.path.join(self.root, "xml")

    def is_company_folder(self, path):
        return (os.path.dirname(path) == self.xml and os.path.isdir(path)
                and not os.path.islink(path))

    def is_layout_file(self, path):
        # A new file, or a plain file the client stored before and now replaces.
        return (self.is_company_folder(os.path.dirname(path))
                and LAYOUT_FILE.fullmatch(os.path.basename(path)) is not None
                and (not os.path.lexists(path)
                     or (os.path.isfile(path) and not os.path.islink(path))))

    def has_perm(self, username, perm, path=None):
        if path is None:
            return False
        path = os.path.normpath(path)
        if perm == "e":
            return path in (self.root, self.xml) or self.is_company_folder(path)
        if perm == "w":
            return self.is_layout_file(path)
        return False


class UploadHandler(FTPHandler):
    passive_ports = PASSIVE_PORTS


def main():
    port = int(sys.argv[1])
    root = sys.argv[2]
    authorizer = UploadAuthorizer(root)
    # The letters only pass the library's check of the account; has_perm decides.
    authorizer.add_user(os.environ["KANSHIRO_FTP_USER"], os.environ["KANSHIRO_FTP_PASSWORD"],
                        root, perm="ew")
    UploadHandler.authorizer = authorizer
    listening = socket.socket(fileno=SERVER_SOCKET_FD)
    if listening.getsockname()[1] != port:
        sys.exit("the socket handed over does not listen on port %d" % port)
    server = FTPServer(listening, UploadHandler)
    with os.fdopen(READY_FD, "w") as ready:
        ready.write("serving\n")
    server.serve_forever()


if __name__ == "__main__":
    main()
