import { useEffect, useRef, useState } from 'react';
import { traduzirErro } from '../../core/erros';
import { ROTULO_PERIODO, periodoDoResumo, type EscolhaPeriodo, type Periodo } from '../../core/periodos';
import { resumoFinanceiro } from '../api/resumo';
import { erroDoPeriodo } from '../regras/periodo';
import type { Resumo } from '../regras/resumo';

/** A summary with the period it is the summary of: the report prints the pair, never a mix. */
export interface ResumoDoPeriodo {
  periodo: Periodo & { rotulo: string };
  resumo: Resumo;
}

// Chromium sends a whole date for each year digit typed (0002, 0020, 0202, 2025): wait for a pause.
const PAUSA_DATAS_MS = 400;

export function useResumo(escolha: EscolhaPeriodo, inicial: string, final: string) {
  const [atual, setAtual] = useState<ResumoDoPeriodo | null>(null);
  const [carregando, setCarregando] = useState(true);
  const [erro, setErro] = useState<string | null>(null);
  const vez = useRef(0);
  const erroPeriodo = erroDoPeriodo(escolha, inicial, final);

  useEffect(() => {
    const minha = ++vez.current;
    if (erroPeriodo) {
      setCarregando(false);
      return;
    }
    setCarregando(true);
    const carregar = () => {
      const periodo = { ...periodoDoResumo(escolha, inicial, final), rotulo: ROTULO_PERIODO[escolha] };
      resumoFinanceiro(periodo).then(
        (resumo) => {
          if (minha !== vez.current) return;
          setAtual({ periodo, resumo });
          setErro(null);
          setCarregando(false);
        },
        (e: unknown) => {
          if (minha !== vez.current) return;
          setErro(traduzirErro(e));
          setCarregando(false);
        },
      );
    };
    if (escolha !== 'personalizado') {
      carregar();
      return;
    }
    const relogio = window.setTimeout(carregar, PAUSA_DATAS_MS);
    return () => window.clearTimeout(relogio);
  }, [escolha, inicial, final, erroPeriodo]);

  useEffect(() => () => void (vez.current += 1), []);

  return { atual, carregando, erro: erroPeriodo ?? erro };
}
