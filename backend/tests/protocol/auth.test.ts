import { describe, expect, it } from 'vitest';
import { AuthWeakPasswordError } from '@supabase/supabase-js';
import { bruto, cliente, codigoDe, emailNovo, esperar, logDoServidor, mensagens, obter, psql, SENHA, usuarioNovo, url, KEY } from './helpers';

const eventos = (c: ReturnType<typeof cliente>) => {
  const lista: string[] = [];
  c.auth.onAuthStateChange((e) => lista.push(e));
  return lista;
};

const refresh = (token: string) =>
  bruto('/auth/v1/token?grant_type=refresh_token', {
    method: 'POST',
    headers: { 'content-type': 'application/json', authorization: `Bearer ${KEY}` },
    body: JSON.stringify({ refresh_token: token }),
  });

describe('sign-up and sign-in (confirmation off)', () => {
  it('signs up with metadata, opens a session and emits SIGNED_IN', async () => {
    const c = cliente();
    const ev = eventos(c);
    const email = emailNovo();
    const { data, error } = await c.auth.signUp({ email, password: SENHA, options: { data: { nome: 'Ana Lima' } } });
    expect(error).toBeNull();
    expect(data.session?.access_token).toBeTruthy();
    expect(data.session?.expires_in).toBe(3600);
    expect(data.user?.email).toBe(email);
    expect(data.user?.user_metadata).toEqual({ nome: 'Ana Lima' });
    await esperar(() => ev.includes('SIGNED_IN'));
    const payload = obter(data.session?.access_token.split('.')[1], 'JWT payload');
    const claims = JSON.parse(Buffer.from(payload, 'base64url').toString());
    expect(claims).toMatchObject({ sub: data.user!.id, role: 'authenticated', aud: 'authenticated', email });
    expect(claims.session_id).toBeTruthy();
    expect(claims.exp - claims.iat).toBe(3600);
  });

  it.each([
    ['existing e-mail', async () => (await usuarioNovo()).email, SENHA, 422, 'user_already_exists', 'User already registered'],
    ['short password', async () => emailNovo(), 'curta', 422, 'weak_password', 'Password should be at least 8 characters.'],
    ['bad e-mail', async () => 'sem-arroba', SENHA, 400, 'validation_failed', 'Unable to validate email address: invalid format'],
    ['no password', async () => emailNovo(), '', 400, 'validation_failed', 'Signup requires a valid password'],
  ])('refuses sign-up: %s', async (_caso, email, password, status, code, message) => {
    const { data, error } = await cliente().auth.signUp({ email: await email(), password });
    expect(data.session).toBeNull();
    expect(error).toMatchObject({ status, code, message });
    if (code === 'weak_password') {
      expect(error).toBeInstanceOf(AuthWeakPasswordError);
      expect((error as AuthWeakPasswordError).reasons).toEqual(['length']);
    }
  });

  it('gives the same error for an unknown e-mail and a wrong password', async () => {
    const { email } = await usuarioNovo();
    for (const [e, p] of [[email, 'senha-errada-1'], [emailNovo(), SENHA]] as const) {
      const { data, error } = await cliente().auth.signInWithPassword({ email: e, password: p });
      expect(data.session).toBeNull();
      expect(error).toMatchObject({ status: 400, code: 'invalid_credentials', message: 'Invalid login credentials' });
    }
  });

  it('signs in (e-mail case and spaces ignored) and reads the user', async () => {
    const { email, user } = await usuarioNovo();
    const c = cliente();
    const { data, error } = await c.auth.signInWithPassword({ email: `  ${email.toUpperCase()} `, password: SENHA });
    expect(error).toBeNull();
    expect(data.user?.id).toBe(user.id);
    const got = await c.auth.getUser();
    expect(got.error).toBeNull();
    expect(got.data.user?.email).toBe(email);
    expect(got.data.user?.identities?.[0]?.provider).toBe('email');
  });
});

describe('refresh tokens', () => {
  it('rotates, and outside the reuse window even the active token\'s parent revokes the family', async () => {
    // main runs with a reuse window of 0 s: every second presentation is reuse.
    const { c, session } = await usuarioNovo();
    const ev = eventos(c);
    const r1 = await c.auth.refreshSession();
    expect(r1.error).toBeNull();
    const t1 = r1.data.session!.refresh_token;
    expect(t1).not.toBe(session.refresh_token);
    await esperar(() => ev.includes('TOKEN_REFRESHED'));

    // A stolen parent of the active token is refused, and the active one dies with it.
    const stolen = await refresh(session.refresh_token);
    expect(stolen.status).toBe(400);
    expect(await stolen.json()).toMatchObject({ code: 'refresh_token_already_used', msg: 'Invalid Refresh Token: Already Used' });
    expect((await refresh(t1)).status).toBe(400);
  });

  it('refuses an unknown refresh token', async () => {
    const r = await refresh('nao-existe');
    expect(r.status).toBe(400);
    expect(await r.json()).toMatchObject({ code: 'refresh_token_not_found' });
  });
});

describe('password change and sign-out', () => {
  it('changes the password, keeps this session and ends the others', async () => {
    const { c, email } = await usuarioNovo();
    const outro = cliente();
    await outro.auth.signInWithPassword({ email, password: SENHA });
    const ev = eventos(c);
    const same = await c.auth.updateUser({ password: SENHA });
    expect(same.error).toMatchObject({ status: 422, code: 'same_password' });
    const short = await c.auth.updateUser({ password: 'curta' });
    expect(short.error).toMatchObject({ status: 422, code: 'weak_password' });
    const { error } = await c.auth.updateUser({ password: 'outra-senha-456' });
    expect(error).toBeNull();
    await esperar(() => ev.includes('USER_UPDATED'));
    expect((await c.auth.getUser()).error).toBeNull();
    const gone = await outro.auth.getUser();
    expect(gone.error?.message).toBe('Auth session missing!');
    expect((await cliente().auth.signInWithPassword({ email, password: SENHA })).error?.code).toBe('invalid_credentials');
    expect((await cliente().auth.signInWithPassword({ email, password: 'outra-senha-456' })).error).toBeNull();
  });

  it('signs out: 204, SIGNED_OUT, the refresh token dies and REST falls back to anon', async () => {
    const { c, session } = await usuarioNovo();
    const ev = eventos(c);
    const quem1 = await c.rpc('p_quem');
    expect(quem1.data.role).toBe('authenticated');
    expect((await c.auth.signOut()).error).toBeNull();
    await esperar(() => ev.includes('SIGNED_OUT'));
    expect((await refresh(session.refresh_token)).status).toBe(400);
    const quem2 = await c.rpc('p_quem');
    expect(quem2.data).toMatchObject({ role: 'anon', sub: null });
    const user = await bruto('/auth/v1/user', { headers: { authorization: `Bearer ${session.access_token}` } });
    expect(user.status).toBe(403);
    expect(await user.json()).toMatchObject({ code: 'session_not_found' });
  });

  it.each([
    ['no bearer', undefined, 401, 'no_authorization'],
    ['publishable key as bearer', `Bearer ${KEY}`, 403, 'bad_jwt'],
    ['forged token', 'Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ4Iiwicm9sZSI6ImF1dGhlbnRpY2F0ZWQifQ.c2lnbmF0dXJh', 403, 'bad_jwt'],
  ])('GET /user refuses %s', async (_caso, authorization, status, code) => {
    const r = await bruto('/auth/v1/user', { headers: authorization ? { authorization } : {} });
    expect(r.status).toBe(status);
    expect(r.headers.get('x-supabase-api-version')).toBe('2024-01-01');
    expect(await r.json()).toMatchObject({ code });
  });
});

describe('password recovery by code', () => {
  it('mails a code that verifies once as recovery, emitting PASSWORD_RECOVERY', async () => {
    const { email } = await usuarioNovo();
    const c = cliente();
    const ev = eventos(c);
    const { data, error } = await c.auth.resetPasswordForEmail(email);
    expect(error).toBeNull();
    expect(data).toEqual({});
    const mail = await esperar(() => mensagens('main', email)[0]);
    const code = codigoDe(mail);
    const wrong = await c.auth.verifyOtp({ email, token: code === '000000' ? '111111' : '000000', type: 'recovery' });
    expect(wrong.error).toMatchObject({ status: 403, code: 'otp_expired', message: 'Token has expired or is invalid' });
    const ok = await c.auth.verifyOtp({ email, token: code, type: 'recovery' });
    expect(ok.error).toBeNull();
    expect(ok.data.session?.access_token).toBeTruthy();
    await esperar(() => ev.includes('PASSWORD_RECOVERY'));
    expect((await c.auth.updateUser({ password: 'senha-nova-789' })).error).toBeNull();
    const reused = await cliente().auth.verifyOtp({ email, token: code, type: 'recovery' });
    expect(reused.error?.code).toBe('otp_expired');
    // The log names the recipient and the file, never the code.
    const log = logDoServidor('main');
    expect(log).toContain(`recovery e-mail to ${email}`);
    expect(log).not.toContain(code);
  });

  it('answers {} for an unknown address without sending anything', async () => {
    const email = emailNovo();
    const { data, error } = await cliente().auth.resetPasswordForEmail(email);
    expect(error).toBeNull();
    expect(data).toEqual({});
    expect(mensagens('main', email)).toHaveLength(0);
  });

  it('allows one mail per address per minute', async () => {
    const { email } = await usuarioNovo();
    expect((await cliente().auth.resetPasswordForEmail(email)).error).toBeNull();
    const { error } = await cliente().auth.resetPasswordForEmail(email);
    expect(error?.status).toBe(429);
    expect(error?.code).toBe('over_email_send_rate_limit');
    expect(error?.message).toMatch(/^For security purposes, you can only request this after \d+ seconds\.$/);
  });
});

describe('PKCE client (as the page runs it)', () => {
  it('signs up with a session and recovers by the typed code', async () => {
    const c = cliente('main', 'pkce');
    const email = emailNovo();
    const up = await c.auth.signUp({ email, password: SENHA, options: { data: { nome: 'Pk' } } });
    expect(up.error).toBeNull();
    expect(up.data.session).toBeTruthy();
    const r = cliente('main', 'pkce');
    expect((await r.auth.resetPasswordForEmail(email)).error).toBeNull();
    const code = codigoDe(await esperar(() => mensagens('main', email)[0]));
    const v = await r.auth.verifyOtp({ email, token: code, type: 'recovery' });
    expect(v.error).toBeNull();
    expect((await r.auth.updateUser({ password: 'depois-do-codigo' })).error).toBeNull();
  });
});

describe('e-mail confirmation on', () => {
  it('signs up without a session, refuses sign-in until the mailed link is opened', async () => {
    const c = cliente('confirma');
    const ev = eventos(c);
    const email = emailNovo();
    const { data, error } = await c.auth.signUp({ email, password: SENHA, options: { data: { nome: 'Bia' } } });
    expect(error).toBeNull();
    expect(data.session).toBeNull();
    expect(data.user?.email_confirmed_at).toBeFalsy();
    expect(data.user?.confirmation_sent_at).toBeTruthy();
    const early = await cliente('confirma').auth.signInWithPassword({ email, password: SENHA });
    expect(early.error).toMatchObject({ status: 400, code: 'email_not_confirmed', message: 'Email not confirmed' });
    const wrong = await cliente('confirma').auth.signInWithPassword({ email, password: 'errada-errada' });
    expect(wrong.error?.code).toBe('invalid_credentials');

    const mail = await esperar(() => mensagens('confirma', email)[0]);
    const link = obter(/(http:\/\/\S+\/auth\/v1\/verify\?\S+)/.exec(mail)?.[1], 'confirmation link in the mail');
    expect(link.startsWith(url('confirma'))).toBe(true);
    const opened = await fetch(link);
    expect(opened.status).toBe(200);
    expect(await opened.text()).toContain('E-mail confirmado');
    expect((await fetch(link)).status).toBe(403); // single use
    expect((await cliente('confirma').auth.signInWithPassword({ email, password: SENHA })).error).toBeNull();
    expect(ev).not.toContain('SIGNED_IN');
  });

  it('confirms by the typed code too', async () => {
    const email = emailNovo();
    await cliente('confirma').auth.signUp({ email, password: SENHA });
    const code = codigoDe(await esperar(() => mensagens('confirma', email)[0]));
    const v = await cliente('confirma').auth.verifyOtp({ email, token: code, type: 'signup' });
    expect(v.error).toBeNull();
    expect(v.data.user?.email_confirmed_at).toBeTruthy();
  });

  it('answers a sign-up for a confirmed address exactly like one for a new address', async () => {
    const conhecido = emailNovo();
    psql('confirma', `insert into auth.users (aud, role, email, email_confirmed_at, created_at) values ('authenticated', 'authenticated', '${conhecido}', now(), now() - interval '1 year')`);
    const novo = emailNovo();
    const forma = (u: Record<string, unknown> | null | undefined) =>
      JSON.stringify(Object.keys(u ?? {}).sort()) + JSON.stringify((u?.identities as unknown[] | undefined)?.length);
    const a = await cliente('confirma').auth.signUp({ email: conhecido, password: SENHA, options: { data: { nome: 'X' } } });
    const b = await cliente('confirma').auth.signUp({ email: novo, password: SENHA, options: { data: { nome: 'X' } } });
    expect(a.error).toBeNull();
    expect(b.error).toBeNull();
    expect(a.data.session).toBeNull();
    expect(forma(a.data.user as never)).toBe(forma(b.data.user as never));
    expect(a.data.user?.identities).toHaveLength(1);
    expect(Date.now() - Date.parse(a.data.user!.created_at)).toBeLessThan(3_600_000); // not the account's real age
    // A second try within the mail interval is refused alike, account or not.
    const a2 = await cliente('confirma').auth.signUp({ email: conhecido, password: SENHA });
    const b2 = await cliente('confirma').auth.signUp({ email: novo, password: SENHA });
    expect(a2.error?.code).toBe('over_email_send_rate_limit');
    expect(b2.error?.code).toBe('over_email_send_rate_limit');
  });

});

describe('limits', () => {
  it('refuses sign-ups when they are off', async () => {
    const { error } = await cliente('limites').auth.signUp({ email: emailNovo(), password: 'senha-bem-longa' });
    expect(error).toMatchObject({ status: 422, code: 'signup_disabled', message: 'Signups not allowed for this instance' });
  });

  it('rate-limits sign-in attempts per e-mail', async () => {
    const email = emailNovo();
    const codes: (string | undefined)[] = [];
    for (let i = 0; i < 4; i++) codes.push((await cliente('limites').auth.signInWithPassword({ email, password: 'x-x-x-x-x-x' })).error?.code);
    expect(codes).toEqual(['invalid_credentials', 'invalid_credentials', 'invalid_credentials', 'over_request_rate_limit']);
    const { error } = await cliente('limites').auth.signInWithPassword({ email, password: 'x-x-x-x-x-x' });
    expect(error).toMatchObject({ status: 429, message: 'Request rate limit reached' });
  });

  it('answers health with the key or bare, and refuses a wrong key', async () => {
    expect((await bruto('/auth/v1/health', {}, 'limites')).status).toBe(200);
    expect((await fetch(url('limites') + '/auth/v1/health')).status).toBe(200);
    const r = await fetch(url('limites') + '/auth/v1/health', { headers: { apikey: 'sb_publishable_errada' } });
    expect(r.status).toBe(401);
    expect(await r.json()).toMatchObject({ message: 'Invalid API key' });
    const signup = await fetch(url('limites') + '/auth/v1/signup', { method: 'POST', body: '{}' });
    expect(signup.status).toBe(401);
    expect(await signup.json()).toMatchObject({ message: 'No API key found in request' });
  });
});
