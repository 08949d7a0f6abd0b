import { describe, expect, it, vi } from 'vitest';
import type { Session } from '@supabase/supabase-js';
import { criarSessaoStore } from './sessao';

type Resposta = { data: unknown; error: { message: string } | null };
type Notificar = (evento: string, sessao: Session | null) => void;

/** A stand-in for the client: tables answer from queues the test fills, or wait until released. */
function clienteFalso() {
  let notificar: Notificar = () => {};
  const respostas: Record<string, Array<Resposta | Promise<Resposta>>> = { usuarios: [], tenants: [] };
  const lidos: string[] = [];
  let dentroDaNotificacao = false;
  const chamadasDentro: string[] = [];
  const cliente = {
    auth: {
      onAuthStateChange(cb: Notificar) {
        notificar = (ev, s) => {
          dentroDaNotificacao = true;
          try {
            cb(ev, s);
          } finally {
            dentroDaNotificacao = false;
          }
        };
        return { data: { subscription: { unsubscribe: vi.fn() } } };
      },
      signOut: vi.fn(async () => ({ error: null })),
    },
    from(tabela: string) {
      if (dentroDaNotificacao) chamadasDentro.push(tabela);
      const consulta = {
        select: () => consulta,
        eq: (_c: string, v: string) => {
          lidos.push(`${tabela}:${v}`);
          return consulta;
        },
        maybeSingle: () => Promise.resolve(respostas[tabela]!.shift() ?? { data: null, error: null }),
      };
      return consulta;
    },
  };
  return {
    cliente: cliente as never,
    notificar: (ev: string, s: Session | null) => notificar(ev, s),
    respostas,
    lidos,
    chamadasDentro,
    signOut: cliente.auth.signOut,
  };
}

const sessaoDe = (id: string) => ({ user: { id, email: `${id}@x.com`, user_metadata: {} }, access_token: id }) as unknown as Session;
const usuarioDe = (id: string, loja = `loja-${id}`) => ({ id, tenant_id: loja, nome: id, papel: 'dono' });
const tenantDe = (id: string) => ({ id, nome: `Loja ${id}`, slug: id, telefone: '11987654321', cnpj: null, endereco: null });
const esperarLeituras = () => new Promise((r) => setTimeout(r, 5));

describe('session store', () => {
  it('starts loading; the first notification without a session ends it with nothing', async () => {
    const f = clienteFalso();
    const s = criarSessaoStore(f.cliente);
    expect(s.obter()).toEqual({ carregando: true, sessao: null, usuario: null, tenant: null });
    s.iniciar();
    f.notificar('INITIAL_SESSION', null);
    await esperarLeituras();
    expect(s.obter()).toEqual({ carregando: false, sessao: null, usuario: null, tenant: null });
    expect(f.lidos).toEqual([]);
  });

  it('loads user and store after the notification has returned, never inside it', async () => {
    const f = clienteFalso();
    const s = criarSessaoStore(f.cliente);
    s.iniciar();
    f.respostas.usuarios!.push({ data: usuarioDe('a'), error: null });
    f.respostas.tenants!.push({ data: tenantDe('loja-a'), error: null });
    f.notificar('SIGNED_IN', sessaoDe('a'));
    expect(f.chamadasDentro).toEqual([]);
    expect(s.obter().carregando).toBe(true);
    await esperarLeituras();
    expect(f.lidos).toEqual(['usuarios:a', 'tenants:loja-a']);
    expect(s.obter()).toMatchObject({ carregando: false, usuario: { id: 'a' }, tenant: { id: 'loja-a' } });
  });

  it('a token refresh for the same person never shows the loading screen; another person does', async () => {
    const f = clienteFalso();
    const s = criarSessaoStore(f.cliente);
    s.iniciar();
    f.respostas.usuarios!.push({ data: usuarioDe('a'), error: null }, { data: usuarioDe('a'), error: null });
    f.respostas.tenants!.push({ data: tenantDe('loja-a'), error: null }, { data: tenantDe('loja-a'), error: null });
    f.notificar('SIGNED_IN', sessaoDe('a'));
    await esperarLeituras();
    const estados: boolean[] = [];
    s.assinar(() => estados.push(s.obter().carregando));
    f.notificar('TOKEN_REFRESHED', sessaoDe('a'));
    await esperarLeituras();
    expect(estados.every((c) => !c)).toBe(true);
    expect(s.obter().sessao?.access_token).toBe('a');

    f.notificar('SIGNED_IN', sessaoDe('b'));
    expect(s.obter().carregando).toBe(true);
  });

  it('an account without a store is not sent to the loading screen by a refresh either', async () => {
    const f = clienteFalso();
    const s = criarSessaoStore(f.cliente);
    s.iniciar();
    f.notificar('SIGNED_IN', sessaoDe('novo'));
    await esperarLeituras();
    expect(s.obter()).toMatchObject({ carregando: false, usuario: null });
    f.notificar('TOKEN_REFRESHED', sessaoDe('novo'));
    f.notificar('SIGNED_IN', sessaoDe('novo'));
    expect(s.obter().carregando).toBe(false);
    f.notificar('SIGNED_OUT', null);
    await esperarLeituras();
    f.notificar('SIGNED_IN', sessaoDe('outro'));
    expect(s.obter().carregando).toBe(true);
  });

  it('a failed user read keeps what was loaded; a failed store read leaves the store absent', async () => {
    const f = clienteFalso();
    const s = criarSessaoStore(f.cliente);
    s.iniciar();
    f.respostas.usuarios!.push({ data: usuarioDe('a'), error: null }, { data: null, error: { message: 'Failed to fetch' } });
    f.respostas.tenants!.push({ data: tenantDe('loja-a'), error: null });
    f.notificar('SIGNED_IN', sessaoDe('a'));
    await esperarLeituras();
    await s.recarregarPerfil();
    expect(s.obter()).toMatchObject({ carregando: false, usuario: { id: 'a' }, tenant: { id: 'loja-a' } });

    f.respostas.usuarios!.push({ data: usuarioDe('a'), error: null });
    f.respostas.tenants!.push({ data: null, error: { message: 'Failed to fetch' } });
    await s.recarregarPerfil();
    expect(s.obter()).toMatchObject({ carregando: false, usuario: { id: 'a' }, tenant: null });
  });

  it('a first load whose user read fails ends with no user row (the guard then asks for a store)', async () => {
    const f = clienteFalso();
    const s = criarSessaoStore(f.cliente);
    s.iniciar();
    f.respostas.usuarios!.push({ data: null, error: { message: 'Failed to fetch' } });
    f.notificar('INITIAL_SESSION', sessaoDe('a'));
    await esperarLeituras();
    expect(s.obter()).toMatchObject({ carregando: false, usuario: null, tenant: null });
    expect(s.obter().sessao).not.toBeNull();
  });

  it('an account without a user row has no store', async () => {
    const f = clienteFalso();
    const s = criarSessaoStore(f.cliente);
    s.iniciar();
    f.notificar('SIGNED_IN', sessaoDe('novo'));
    await esperarLeituras();
    expect(s.obter()).toMatchObject({ carregando: false, usuario: null, tenant: null });
    expect(f.lidos).toEqual(['usuarios:novo']);
  });

  it("a slow read for someone who has since signed out or changed never lands", async () => {
    const f = clienteFalso();
    const s = criarSessaoStore(f.cliente);
    s.iniciar();
    let liberarA: (r: Resposta) => void = () => {};
    f.respostas.usuarios!.push(new Promise<Resposta>((r) => (liberarA = r)), { data: usuarioDe('b'), error: null });
    f.respostas.tenants!.push({ data: tenantDe('loja-b'), error: null });
    f.notificar('SIGNED_IN', sessaoDe('a'));
    await esperarLeituras();
    f.notificar('SIGNED_IN', sessaoDe('b'));
    await esperarLeituras();
    liberarA({ data: usuarioDe('a'), error: null });
    await esperarLeituras();
    expect(s.obter()).toMatchObject({ carregando: false, usuario: { id: 'b' }, tenant: { id: 'loja-b' } });
  });

  it('sair clears everything whatever the backend answers', async () => {
    const f = clienteFalso();
    const s = criarSessaoStore(f.cliente);
    s.iniciar();
    f.respostas.usuarios!.push({ data: usuarioDe('a'), error: null });
    f.respostas.tenants!.push({ data: tenantDe('loja-a'), error: null });
    f.notificar('SIGNED_IN', sessaoDe('a'));
    await esperarLeituras();
    f.signOut.mockRejectedValueOnce(new TypeError('Failed to fetch'));
    await s.sair();
    expect(s.obter()).toEqual({ carregando: false, sessao: null, usuario: null, tenant: null });
  });
});

describe('session store with a client loaded later', () => {
  it('asks for the client only when started, keeps loading until it answers, then follows it', async () => {
    const f = clienteFalso();
    let entregar: (c: never) => void = () => {};
    const carregar = vi.fn(() => new Promise<never>((r) => (entregar = r)));
    const s = criarSessaoStore(carregar);
    expect(carregar).not.toHaveBeenCalled();
    s.iniciar();
    expect(carregar).toHaveBeenCalledTimes(1);
    await esperarLeituras();
    expect(s.obter().carregando).toBe(true);
    entregar(f.cliente);
    await esperarLeituras();
    f.respostas.usuarios!.push({ data: usuarioDe('a'), error: null });
    f.respostas.tenants!.push({ data: tenantDe('loja-a'), error: null });
    f.notificar('INITIAL_SESSION', sessaoDe('a'));
    await esperarLeituras();
    expect(s.obter()).toMatchObject({ carregando: false, usuario: { id: 'a' }, tenant: { id: 'loja-a' } });
  });

  it('stopped before the client arrives, it never subscribes', async () => {
    const f = clienteFalso();
    const assinar = vi.spyOn((f.cliente as { auth: { onAuthStateChange: () => unknown } }).auth, 'onAuthStateChange');
    let entregar: (c: never) => void = () => {};
    const s = criarSessaoStore(() => new Promise<never>((r) => (entregar = r)));
    const parar = s.iniciar();
    parar();
    entregar(f.cliente);
    await esperarLeituras();
    expect(assinar).not.toHaveBeenCalled();
  });

  it('a client that fails to load shows no session and is tried again', async () => {
    vi.useFakeTimers();
    try {
      const f = clienteFalso();
      const carregar = vi.fn<() => Promise<never>>().mockRejectedValueOnce(new TypeError('Load failed')).mockResolvedValue(f.cliente);
      const s = criarSessaoStore(carregar);
      const parar = s.iniciar();
      await vi.advanceTimersByTimeAsync(0);
      expect(s.obter()).toEqual({ carregando: false, sessao: null, usuario: null, tenant: null });
      await vi.advanceTimersByTimeAsync(2000);
      expect(carregar).toHaveBeenCalledTimes(2);
      f.respostas.usuarios!.push({ data: usuarioDe('a'), error: null });
      f.notificar('SIGNED_IN', sessaoDe('a'));
      await vi.advanceTimersByTimeAsync(10);
      expect(s.obter()).toMatchObject({ usuario: { id: 'a' } });
      parar();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('session store when nothing was left to restore', () => {
  function adiada(salva: boolean) {
    let avisar = () => {};
    const clienteCarregado = new Promise<void>((r) => (avisar = r));
    return { cargas: { haSessaoSalva: () => Promise.resolve(salva), clienteCarregado }, avisar };
  }

  it('shows no session at once and loads the client only once something else has loaded it', async () => {
    const f = clienteFalso();
    const carregar = vi.fn(() => Promise.resolve(f.cliente));
    const a = adiada(false);
    const s = criarSessaoStore(carregar, a.cargas);
    s.iniciar();
    await esperarLeituras();
    expect(s.obter()).toEqual({ carregando: false, sessao: null, usuario: null, tenant: null });
    expect(carregar).not.toHaveBeenCalled();

    a.avisar(); // the sign-in form loaded the client and is signing in
    await esperarLeituras();
    expect(carregar).toHaveBeenCalledTimes(1);
    f.respostas.usuarios!.push({ data: usuarioDe('a'), error: null });
    f.notificar('SIGNED_IN', sessaoDe('a'));
    await esperarLeituras();
    expect(s.obter()).toMatchObject({ carregando: false, usuario: { id: 'a' } });
  });

  it('with a saved session it loads the client at once and stays loading until it answers', async () => {
    const f = clienteFalso();
    const carregar = vi.fn(() => Promise.resolve(f.cliente));
    const s = criarSessaoStore(carregar, adiada(true).cargas);
    s.iniciar();
    await esperarLeituras();
    expect(carregar).toHaveBeenCalledTimes(1);
    expect(s.obter().carregando).toBe(true);
  });
});
