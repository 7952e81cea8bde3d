#!/usr/bin/python3
"""SMTP server on 127.0.0.1 for the tests.

Accepts AUTH LOGIN and PLAIN for one user and password, over plain TCP or, with --cert and --key,
over TLS from the first byte (implicit TLS, as on port 465), and stores every message it
takes as <n>.eml (the DATA as received) and <n>.json (envelope sender, recipients, login) in the
given folder. With --end refuse it answers the end of each message with a refusal and keeps nothing;
with --end swallow it keeps the message and never answers its end, as a server that stalls after
taking the whole message; with --answer-after SECONDS it keeps the message and answers its end that
late (a slow server). Prints the listening port on its first line of output, then serves until
stdin closes or it is terminated.
"""
import argparse
import asyncio
import json
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult


def login_of(session):
    data = session.auth_data
    if isinstance(data, (bytes, bytearray)):
        return data.decode("utf-8", "replace")
    return "" if data is None else str(data)


class Store:
    def __init__(self, folder, end, answer_after):
        self.folder = folder
        self.end = end
        self.answer_after = answer_after
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        if self.end == "refuse":
            return "554 5.6.0 Mensagem recusada"
        self.count += 1
        base = os.path.join(self.folder, "%04d" % self.count)
        with open(base + ".eml.tmp", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        meta = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": login_of(session),
        }
        with open(base + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump(meta, f)
        os.replace(base + ".eml.tmp", base + ".eml")
        os.replace(base + ".json.tmp", base + ".json")  # the .json appears last: the message is complete
        if self.end == "swallow":
            await asyncio.Event().wait()  # never set: the end of the message is never answered
        await asyncio.sleep(self.answer_after)
        return "250 OK"


def authenticator(user, password):
    def check(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login.decode("utf-8", "replace") == user
              and auth_data.password.decode("utf-8", "replace") == password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data.login if ok else None)
    return check


async def main():
    warnings.simplefilter("ignore")  # plain-text AUTH is what the tests want on loopback
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--end", choices=["answer", "refuse", "swallow"], default="answer")
    parser.add_argument("--answer-after", type=float, default=0.0)
    args = parser.parse_args()

    context = None
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)

    store = Store(args.folder, args.end, args.answer_after)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(store, hostname="localhost", authenticator=authenticator(args.user, args.password),
                     auth_require_tls=False, auth_required=True),
        host="127.0.0.1", port=0, ssl=context)
    print(server.sockets[0].getsockname()[1], flush=True)

    # Ends when the test program closes our stdin (or dies).
    reader = asyncio.StreamReader()
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
    await reader.read()
    server.close()


if __name__ == "__main__":
    asyncio.run(main())
