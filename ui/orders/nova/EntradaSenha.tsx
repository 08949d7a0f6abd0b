import { soDigitos } from '../../core/formatacao';
import { GradePadrao } from '../componentes/GradePadrao';
import { Botao } from '../kit';
import { passosDoPadrao, tocarPonto, valorDoPadrao } from '../regras/senha';
import type { TipoSenha } from '../vocabulario';

interface Props {
  tipo: TipoSenha;
  valor: string;
  erro?: string;
  onMudar: (tipo: TipoSenha, valor: string) => void;
}

const TIPOS: [TipoSenha, string][] = [
  ['nenhuma', 'Sem senha'],
  ['numerica', 'Numérica'],
  ['padrao', 'Padrão'],
];

/** The screen lock: none, a PIN, or a pattern drawn on the 3 × 3 grid. */
export function EntradaSenha({ tipo, valor, erro, onMudar }: Props) {
  const passos = passosDoPadrao(valor);
  return (
    <div className="flex flex-col gap-2">
      <span className="text-sm font-medium text-texto">Senha do aparelho</span>
      <div className="flex gap-2">
        {TIPOS.map(([t, rotulo]) => (
          <Botao
            key={t}
            tamanho="sm"
            aria-pressed={tipo === t}
            variante={tipo === t ? 'primario' : 'secundario'}
            onClick={() => onMudar(t, '')}
          >
            {rotulo}
          </Botao>
        ))}
      </div>
      {tipo === 'numerica' && (
        <input
          aria-label="Senha numérica"
          placeholder="PIN do aparelho"
          inputMode="numeric"
          value={valor}
          onChange={(e) => onMudar('numerica', soDigitos(e.target.value).slice(0, 12))}
          className="h-9 w-56 rounded-md border border-borda-forte bg-superficie px-3 font-mono text-sm tracking-[0.4em]"
        />
      )}
      {tipo === 'padrao' && (
        <div className="flex items-start gap-4">
          <GradePadrao passos={passos} aoTocar={(p) => onMudar('padrao', valorDoPadrao(tocarPonto(passos, p)))} />
          <div className="flex flex-col items-start gap-2 text-sm">
            <span data-testid="padrao-valor" className="font-mono">
              {valor || '—'}
            </span>
            <Botao tamanho="sm" variante="fantasma" onClick={() => onMudar('padrao', '')}>
              Limpar
            </Botao>
          </div>
        </div>
      )}
      {erro && <p className="text-xs text-erro">{erro}</p>}
    </div>
  );
}
