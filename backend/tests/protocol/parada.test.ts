import { describe, expect, it } from 'vitest';
import { bruto, cliente, esperar, logDoServidor, pidDoServidor, psql } from './helpers';

// This file owns the 'parada' instance: its last case stops it.
describe('statement timeout and graceful stop', () => {
  it('cancels a statement that runs past the timeout', async () => {
    const r = await cliente('parada').rpc('p_dorme', { p_ms: 8000 });
    expect(r.error).toMatchObject({ code: '57014', message: 'canceling statement due to statement timeout' });
    expect((await cliente('parada').rpc('p_dorme', { p_ms: 1 })).data).toBe(1);
  });

  it('SIGTERM answers the request in flight, then stops', async () => {
    const pid = pidDoServidor('parada');
    // The builder is lazy: then() sends the request now.
    const lento = cliente('parada').rpc('p_espera_sinal').then((r) => r);
    await esperar(
      () =>
        psql('parada', "select count(*) from pg_stat_activity where datname = 'proto_parada' and pid <> pg_backend_pid() and query like '%p_espera_sinal%' and state = 'active'") !== '0',
    );
    process.kill(pid, 'SIGTERM');
    // Released only after the signal was sent: the answer proves the server waited for it.
    psql('parada', 'insert into public.p_sinal values (1)');
    const r = await lento;
    expect(r.error).toBeNull();
    expect(r.data).toBe(1);
    await esperar(() => {
      try {
        process.kill(pid, 0);
        return false;
      } catch {
        return true;
      }
    });
    await expect(bruto('/auth/v1/health', {}, 'parada')).rejects.toThrow();
    expect(logDoServidor('parada')).toContain('stopped');
  });
});
