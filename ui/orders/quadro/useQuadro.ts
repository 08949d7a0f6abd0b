import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { mensagemDoErro } from '../../core/erros';
import { manterIguais } from '../../core/estaveis';
import { EVENTO_ATUALIZAR, useEventoJanela } from '../../core/eventos';
import type { StatusOrdem } from '../../core/vocabulario';
import { assinaturaQuadro, carregarQuadro, type OrdemQuadro } from '../api/carregarQuadro';
import { mudarStatus } from '../api/mudarStatus';
import { trocarStatus } from '../regras/quadro';
import { MARCA_COMPARADO, MARCA_CONFERIDO, MARCA_DADOS, marcar } from './marcas';

export interface Quadro {
  ordens: readonly OrdemQuadro[];
  carregando: boolean;
  erro: string | null;
  recarregar: (quieto?: boolean) => Promise<void>;
  mover: (id: string, status: Exclude<StatusOrdem, 'entregue'>) => Promise<void>;
}

const INTERVALO_MS = 30_000;

/**
 * The board data set, shared with the dashboard: one load on opening, then quiet reloads every 30 s,
 * when the window regains focus and on "kelvora:atualizar"; a quiet reload reads the rows only when
 * the board's fingerprint moved since the last read. Reloads are skipped while a status write
 * is in flight so that they cannot bring back the status being changed.
 */
export function useQuadro(): Quadro {
  const [ordens, setOrdens] = useState<readonly OrdemQuadro[]>([]);
  const [carregando, setCarregando] = useState(true);
  const [erro, setErro] = useState<string | null>(null);
  const gravando = useRef(0); // status writes in flight
  const assinatura = useRef<string | null>(null); // the board's fingerprint taken before the rows shown
  const ativo = useRef(true);
  const ordensRef = useRef(ordens);
  // Follows the committed list (a render may be discarded); a move also sets it at once.
  useLayoutEffect(() => {
    ordensRef.current = ordens;
  }, [ordens]);

  // `manterErro`: the reload right after a refused move keeps the refusal in view; the next one clears it.
  const recarregarCom = useCallback(async (quieto: boolean, manterErro: boolean) => {
    if (gravando.current > 0) return;
    if (!quieto) setCarregando(true);
    try {
      const agora = new Date();
      // Taken before the read, so a change that lands during it makes the next one differ. A database
      // without the function (not yet updated) reads in full every time.
      const marca = await assinaturaQuadro(agora).catch(() => null);
      if (!ativo.current || gravando.current > 0) return;
      if (quieto && marca !== null && marca === assinatura.current) {
        marcar(MARCA_CONFERIDO);
        if (!manterErro) setErro(null);
        return;
      }
      const novas = await carregarQuadro(agora);
      // A write that started while this read was out makes its answer stale.
      if (!ativo.current || gravando.current > 0) return;
      assinatura.current = marca;
      marcar(MARCA_DADOS);
      // Rows that did not change stay the same objects, and an unchanged list the same list: a quiet
      // reload that changed nothing renders nothing, and one that changed a row redraws that row.
      const estaveis = manterIguais(ordensRef.current, novas);
      marcar(MARCA_COMPARADO);
      if (estaveis !== ordensRef.current) {
        ordensRef.current = estaveis;
        setOrdens(estaveis);
      }
      if (!manterErro) setErro(null);
    } catch (e) {
      if (ativo.current) setErro(mensagemDoErro(e, 'não deu para carregar o quadro'));
    } finally {
      if (ativo.current) setCarregando(false);
    }
  }, []);
  const recarregar = useCallback((quieto = false) => recarregarCom(quieto, false), [recarregarCom]);

  const mover = useCallback(
    async (id: string, status: Exclude<StatusOrdem, 'entregue'>) => {
      const { ordens: novas, anterior } = trocarStatus(ordensRef.current, id, status);
      let recusado = false;
      if (anterior === null || anterior === status) return;
      ordensRef.current = novas;
      setOrdens(novas);
      gravando.current += 1;
      try {
        await mudarStatus(id, status);
        if (ativo.current) setErro(null);
      } catch (e) {
        if (ativo.current) {
          setOrdens((atuais) => trocarStatus(atuais, id, anterior).ordens);
          setErro(mensagemDoErro(e, 'não deu para mudar o status'));
          recusado = true;
        }
      } finally {
        gravando.current -= 1;
      }
      if (ativo.current) await recarregarCom(true, recusado);
    },
    [recarregarCom],
  );

  useEffect(() => {
    ativo.current = true;
    void recarregar();
    const quieto = () => void recarregar(true);
    const relogio = window.setInterval(quieto, INTERVALO_MS);
    window.addEventListener('focus', quieto);
    return () => {
      ativo.current = false;
      window.clearInterval(relogio);
      window.removeEventListener('focus', quieto);
    };
  }, [recarregar]);

  useEventoJanela(EVENTO_ATUALIZAR, () => void recarregar(true));

  return { ordens, carregando, erro, recarregar, mover };
}
